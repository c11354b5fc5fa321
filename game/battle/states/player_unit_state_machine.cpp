/*
 * Fills a player unit's state machine: the constructor creates one object per behaviour and adds
 * it to the base machine, entering none itself. The states share the same animator and unit
 * controller by reference, so whatever owns those must keep them alive as long as the machine.
 */
#include "game/battle/states/player_unit_state_machine.h"

#include "game/battle/states/player_unit_attacking_state.h"
#include "game/battle/states/player_unit_death_state.h"
#include "game/battle/states/player_unit_idle_state.h"
#include "game/battle/states/player_unit_movement_state.h"
#include "game/battle/states/player_unit_start_battle_state.h"
#include "game/battle/states/player_unit_victory_state.h"

namespace game {

PlayerUnitStateMachine::PlayerUnitStateMachine(const UnitAnimatorData& animator, UnitController& unitController,
                                               const TargetFinder* targetFinder, ICoroutineSystem* coroutineSystem,
                                               const UnitConfig& config, ProjectilesFactory* projectilesFactory,
                                               int damageDivision) {
    AddState(std::make_unique<PlayerUnitIdleState>(animator));
    // Takes the machine itself, whose base is already built here; the state's constructor only
    // stores the reference.
    AddState(std::make_unique<PlayerUnitStartBattleState>(*this, unitController, coroutineSystem));
    AddState(std::make_unique<PlayerUnitMovementState>(animator, unitController, targetFinder, config));
    // damageDivision goes to this state alone.
    AddState(std::make_unique<PlayerUnitAttackingState>(animator, unitController, projectilesFactory, config,
                                                        targetFinder, coroutineSystem, damageDivision));
    AddState(std::make_unique<PlayerUnitDeathState>(coroutineSystem, unitController));
    AddState(std::make_unique<PlayerUnitVictoryState>(animator, unitController));
}

}  // namespace game
