#pragma once
// Turns a tap on the battlefield into a strike: a press of the pointer (the
// left mouse button or the first touch) that is not on an interface element
// and whose ray from the camera hits a surface of the mask spends a rocket
// and fires the ability there.
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/physics/physics_world.h"

namespace engine {
class Camera;
}

namespace game {

class AbilityBase;
class AbilityTimer;

class AbilityRaycaster {
public:
    // Reported for a ray that hits nothing: far from every point of a level.
    static constexpr glm::vec3 MISS_POINT{10000.f, 10000.f, 10000.f};

    AbilityRaycaster(engine::LayerMask maskToInteractWith, AbilityBase& ability, AbilityTimer& abilityTimer,
                     engine::Camera* camera);

    // Once per battle frame.
    void Tick();
    // The surface point under a screen point, or MISS_POINT.
    glm::vec3 GetWoldTouchPosition(glm::vec2 inputPosition) const;
    // Fires at a screen point without the stock; a ray that hits nothing
    // fires nothing.
    void ForceUseAbility(glm::vec2 inputPosition);

private:
    bool IsPointerOverUIObject(glm::vec2 screenPosition) const;
    std::optional<engine::RaycastHit> Raycast(glm::vec2 screenPosition) const;

    engine::LayerMask _maskToInteractWith;
    AbilityBase& _ability;
    AbilityTimer& _abilityTimer;
    engine::Handle<engine::Camera> _camera;
};

}  // namespace game
