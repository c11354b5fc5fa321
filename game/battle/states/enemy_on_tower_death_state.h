#pragma once
// The tower under the soldier is destroyed: the soldier comes off it, falls
// as a ragdoll along the push the tower gives, greys out, lies for 5 s, sinks
// and is removed. Final.
#include <glm/vec3.hpp>

#include "game/core/i_payload_state.h"

namespace game {

class ICoroutineSystem;
class UnitController;

class EnemyOnTowerDeathState final : public IPayloadState<glm::vec3> {
public:
    static constexpr float LYING_SECONDS = 5.f;

    EnemyOnTowerDeathState(ICoroutineSystem* coroutineSystem, UnitController& unitController)
        : _coroutineSystem(coroutineSystem), _unitController(unitController) {}

    // ragdollPushDirection: from the tower toward the soldier, normalised.
    void Enter(glm::vec3 ragdollPushDirection) override;
    void Exit() override {}

private:
    ICoroutineSystem* _coroutineSystem;
    UnitController& _unitController;
};

}  // namespace game
