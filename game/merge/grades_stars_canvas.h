#pragma once
// The row of grade stars above a squad; the stars are authored per template.
#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace game {

class GradesStarsCanvas : public engine::Component {
    ENGINE_REFLECTED(GradesStarsCanvas)
public:
    static void describe(engine::Fields<GradesStarsCanvas>& f);

    // Turns the row so that it faces the way the camera looks.
    void SetLayoutForward(const glm::vec3& forward);

private:
    engine::Handle<engine::Object> _layout;
};

}  // namespace game
