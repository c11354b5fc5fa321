/*
 * Registers the states of a ground enemy, most of them shared with the player's units. It enters
 * none itself. The shared attacking state tells the sides apart by the unit's team, and for an
 * enemy it resumes through the enemy movement state, so that one must be registered here.
 */
#include "game/battle/states/enemy_unit_state_machine.h"

#include "game/battle/states/enemy_start_battle_state.h"
#include "game/battle/states/enemy_unit_movement_state.h"
#include "game/battle/states/player_unit_attacking_state.h"
#include "game/battle/states/player_unit_death_state.h"
#include "game/battle/states/player_unit_idle_state.h"
#include "game/battle/states/player_unit_victory_state.h"

namespace game {

EnemyUnitStateMachine::EnemyUnitStateMachine(const UnitAnimatorData& animator, UnitController& unitController,
                                             const TargetFinder* targetFinder, const UnitConfig& config,
                                             ProjectilesFactory* projectilesFactory,
                                             ICoroutineSystem* coroutineSystem) {
    // Needs only the animator, since it neither moves the unit nor looks for targets.
    AddState(std::make_unique<PlayerUnitIdleState>(animator));
    AddState(std::make_unique<EnemyStartBattleState>(unitController));
    AddState(std::make_unique<EnemyUnitMovementState>(animator, unitController, targetFinder, config));
    // The final 1 is the damage division: a projectile carries the configured damage undivided.
    AddState(std::make_unique<PlayerUnitAttackingState>(animator, unitController, projectilesFactory, config,
                                                        targetFinder, coroutineSystem, 1));
    // Takes the push direction as its entry payload.
    AddState(std::make_unique<PlayerUnitDeathState>(coroutineSystem, unitController));
    AddState(std::make_unique<PlayerUnitVictoryState>(animator, unitController));
}

}  // namespace game
