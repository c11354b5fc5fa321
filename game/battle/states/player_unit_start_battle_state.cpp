#include "game/battle/states/player_unit_start_battle_state.h"

#include "game/battle/states/player_unit_movement_state.h"
#include "game/battle/unit_controller.h"
#include "game/core/game_assert.h"
#include "game/core/i_coroutine_system.h"

namespace game {

void PlayerUnitStartBattleState::Enter(glm::vec3 endPoint) {
    GAME_CHECK(_coroutineSystem, "a unit in battle needs the game's routine runner; its Init was given none");
    _unitController.SetActiveNavAgentEnabled(true);
    _coroutineSystem->StartCoroutine(Delay(&_unitController, endPoint));
}

// The state lives as long as its unit, so it is touched only while the unit is.
engine::Routine PlayerUnitStartBattleState::Delay(engine::Handle<UnitController> unit, glm::vec3 endPoint) {
    co_await engine::wait::seconds(START_DELAY);
    if (unit) OnBattleStarted(endPoint);
}

void PlayerUnitStartBattleState::OnBattleStarted(glm::vec3 endPoint) {
    if (_unitStateMachine.GetActiveState() != this) return;
    _unitStateMachine.Enter<PlayerUnitMovementState>(endPoint);
}

}  // namespace game
