/*
 * Builds the four states a boss can be in and hands each the collaborators it needs. No state is
 * entered here: BossUnit::Init does that once the machine is installed.
 */
#include "game/enemies/boss/boss_state_machine.h"

#include "game/battle/states/player_unit_victory_state.h"
#include "game/enemies/boss/boss_attacking_state.h"
#include "game/enemies/boss/boss_death_state.h"
#include "game/enemies/boss/boss_idle_state.h"

namespace game {

BossStateMachine::BossStateMachine(const UnitAnimatorData& animator, UnitController& unitController,
                                   const TargetFinder* targetFinder, const UnitConfig& config,
                                   ProjectilesFactory* projectilesFactory, ICoroutineSystem* coroutineSystem,
                                   const std::vector<engine::Handle<BossAbility>>& bossAbilities) {
    AddState(std::make_unique<BossIdleState>(animator, unitController, targetFinder, config));
    // The ability list travels by reference into the attacking state, so it must outlive that
    // state's use of it; a copy would miss later changes.
    AddState(std::make_unique<BossAttackingState>(animator, unitController, targetFinder, config, projectilesFactory,
                                                  coroutineSystem, bossAbilities));
    AddState(std::make_unique<PlayerUnitVictoryState>(animator, unitController));
    AddState(std::make_unique<BossDeathState>(coroutineSystem, unitController));
}

}  // namespace game
