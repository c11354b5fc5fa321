#pragma once
// The battle has started: the body gets on the navigation mesh and sets off
// toward its end point one second of game time later, unless it has left
// this state by then (died, celebrated, destroyed).
#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/core/i_payload_state.h"

namespace game {

class ICoroutineSystem;
class UnitController;
class UpdateStateMachine;

class PlayerUnitStartBattleState final : public IPayloadState<glm::vec3> {
public:
    static constexpr float START_DELAY = 1.f;

    PlayerUnitStartBattleState(UpdateStateMachine& unitStateMachine, UnitController& unitController,
                               ICoroutineSystem* coroutineSystem)
        : _unitStateMachine(unitStateMachine), _unitController(unitController), _coroutineSystem(coroutineSystem) {}

    void Enter(glm::vec3 endPoint) override;
    void Exit() override {}

private:
    engine::Routine Delay(engine::Handle<UnitController> unit, glm::vec3 endPoint);
    void OnBattleStarted(glm::vec3 endPoint);

    UpdateStateMachine& _unitStateMachine;
    UnitController& _unitController;
    ICoroutineSystem* _coroutineSystem;
};

}  // namespace game
