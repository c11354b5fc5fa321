#pragma once
// Dead: the body falls as a ragdoll along the killing hit's push, greys out,
// lies for 2 s, sinks and is removed. Final.
#include <glm/vec3.hpp>

#include "game/core/i_payload_state.h"

namespace game {

class ICoroutineSystem;
class UnitController;

class PlayerUnitDeathState final : public IPayloadState<glm::vec3> {
public:
    static constexpr float LYING_SECONDS = 2.f;

    PlayerUnitDeathState(ICoroutineSystem* coroutineSystem, UnitController& unitController)
        : _coroutineSystem(coroutineSystem), _unitController(unitController) {}

    void Enter(glm::vec3 ragdollPushDirection) override;
    void Exit() override {}

private:
    ICoroutineSystem* _coroutineSystem;
    UnitController& _unitController;
};

}  // namespace game
