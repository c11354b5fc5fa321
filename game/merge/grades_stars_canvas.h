#pragma once
// A squad's grade mark (a badge with the grade's number, authored per squad
// template). Shown on the board, hidden when the squad goes to battle.
#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace game {

class GradesStarsCanvas : public engine::Component {
    ENGINE_REFLECTED(GradesStarsCanvas)
public:
    static void describe(engine::Fields<GradesStarsCanvas>& f);

    // Turns the mark so that it faces the way the camera looks.
    void SetLayoutForward(const glm::vec3& forward);

private:
    engine::Handle<engine::Object> _layout;
};

}  // namespace game
