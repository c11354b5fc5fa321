/*
 * Builds the set of states a tower soldier can be in and hands each the collaborators it needs.
 * The constructor enters none of them, so the first state has to be chosen from outside. Idle and
 * attacking then switch between each other through the unit controller.
 */
#include "game/battle/states/enemy_on_tower_unit_state_machine.h"

#include "game/battle/states/enemy_on_tower_attacking_state.h"
#include "game/battle/states/enemy_on_tower_death_state.h"
#include "game/battle/states/enemy_on_tower_idle_state.h"
#include "game/battle/states/player_unit_victory_state.h"

namespace game {

// The states keep references to the animator, the controller and the unit config, so those must
// outlive this machine; the tower config is only read during construction.
EnemyOnTowerUnitStateMachine::EnemyOnTowerUnitStateMachine(const UnitAnimatorData& animator,
                                                           UnitController& unitController,
                                                           const TargetFinder* targetFinder, const UnitConfig& config,
                                                           ProjectilesFactory* projectilesFactory,
                                                           ICoroutineSystem* coroutineSystem,
                                                           const TowerConfig& towerConfig, int unitsDivision) {
    AddState(std::make_unique<EnemyOnTowerIdleState>(animator, unitController, targetFinder, config, towerConfig));
    AddState(std::make_unique<EnemyOnTowerAttackingState>(animator, unitController, projectilesFactory, config,
                                                          targetFinder, towerConfig, unitsDivision));
    // Entered with a push direction, unlike the idle and attacking states.
    AddState(std::make_unique<EnemyOnTowerDeathState>(coroutineSystem, unitController));
    AddState(std::make_unique<PlayerUnitVictoryState>(animator, unitController));
}

}  // namespace game
