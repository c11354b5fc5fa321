#pragma once
// A dead boss: one frame after the death its ragdoll is thrown along the
// killing hit's push and it greys out; after lying for 2 s it sinks 2 units
// into the ground over about a second and is removed. Final.
#include <glm/vec3.hpp>

#include "game/core/i_payload_state.h"

namespace game {

class ICoroutineSystem;
class UnitController;

class BossDeathState final : public IPayloadState<glm::vec3> {
public:
    static constexpr float LYING_SECONDS = 2.f;
    static constexpr float SINK_DEPTH = 2.f;

    BossDeathState(ICoroutineSystem* coroutineSystem, UnitController& unitController)
        : _coroutineSystem(coroutineSystem), _unitController(unitController) {}

    void Enter(glm::vec3 ragdollPushDirection) override;
    void Exit() override {}

private:
    ICoroutineSystem* _coroutineSystem;
    UnitController& _unitController;
};

}  // namespace game
