/*
 * Switches the unit's navigation agent on when entered, nothing more.
 */
#include "game/battle/states/enemy_start_battle_state.h"

#include "game/battle/unit_controller.h"

namespace game {

void EnemyStartBattleState::Enter() { _unitController.SetActiveNavAgentEnabled(true); }

}  // namespace game
