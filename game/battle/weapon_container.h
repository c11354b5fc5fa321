#pragma once
// A unit's weapon: where its shots leave from and which way they go. Without
// an authored muzzle the weapon's own object is the muzzle.
#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace game {

class WeaponContainer final : public engine::Component {
    ENGINE_REFLECTED(WeaponContainer)
public:
    static void describe(engine::Fields<WeaponContainer>& f);

    glm::vec3 GetShootPosition() const { return Muzzle().position(); }
    glm::vec3 GetShootForward() const { return Muzzle().forward(); }

private:
    const engine::Transform& Muzzle() const;

    engine::Handle<engine::Object> _shootPoint;
};

}  // namespace game
