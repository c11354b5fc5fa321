/*
 * Builds a soldier from the base set-up, a health model and one of three state machines, chosen by
 * team and by whether the soldier stands on a tower. Init has to come first, because later state
 * changes go to the machine it installs. The health model is given the unit itself, so running out
 * of health leads to Kill, which hands the hit's direction on to the death state.
 */
#include "game/battle/default_unit.h"

#include "game/battle/battle_warning.h"
#include "game/battle/states/enemy_on_tower_idle_state.h"
#include "game/battle/states/enemy_on_tower_unit_state_machine.h"
#include "game/battle/states/enemy_start_battle_state.h"
#include "game/battle/states/enemy_unit_state_machine.h"
#include "game/battle/states/player_unit_death_state.h"
#include "game/battle/states/player_unit_idle_state.h"
#include "game/battle/states/player_unit_state_machine.h"
#include "game/battle/tower_config.h"
#include "game/battle/unit_animator_start_values_setter.h"
#include "game/battle/unit_health.h"

namespace game {

void DefaultUnit::describe(engine::Fields<DefaultUnit>& f) { f.base<UnitController>(); }

void DefaultUnit::Init(TargetFinder* targetFinder, ICoroutineSystem* coroutineSystem,
                       ProjectilesFactory* projectilesFactory, BattleControllerSystem* battleController, IBattleUI* ui,
                       VibrationSystem* vibrationSystem, bool isOnTower, UnitType type, int grade,
                       const TowerConfig* towerConfig, int dividingDamageUnits) {
    // Runs before the rest because the lines below read Config(), Animator and _animatorData, and
    // none of them is set here.
    UnitController::Init(targetFinder, coroutineSystem, projectilesFactory, battleController, ui, vibrationSystem,
                         isOnTower, type, grade, towerConfig, dividingDamageUnits);
    _healthContainer = std::make_unique<UnitHealth>(*this, Config(), dividingDamageUnits);
    UnitAnimatorStartValuesSetter* looks = object().getComponent<UnitAnimatorStartValuesSetter>();
    if (GetTeamIndex() != TeamIndex::Player) {
        if (looks) looks->InitAsEnemy(Animator.get());
        if (isOnTower) {
            // Static, so the fallback outlives this call even if the machine keeps a reference to
            // it; soldiers without a record share it.
            static const TowerConfig defaultTower;
            // The name is part of the message, so several soldiers of the same name give one
            // warning between them.
            if (!towerConfig)
                WarnOnce("tower soldier \"" + object().name() + "\" was given no TowerConfig; a default one is used");
            SetStateMachine(std::make_unique<EnemyOnTowerUnitStateMachine>(
                *_animatorData, *this, targetFinder, Config(), projectilesFactory, coroutineSystem,
                towerConfig ? *towerConfig : defaultTower, dividingDamageUnits));
            // Requested only after SetStateMachine, since the request needs a machine to receive
            // it.
            EnterToState<EnemyOnTowerIdleState>();
        } else {
            SetStateMachine(std::make_unique<EnemyUnitStateMachine>(*_animatorData, *this, targetFinder, Config(),
                                                                    projectilesFactory, coroutineSystem));
            EnterToState<EnemyStartBattleState>();
        }
        return;
    }
    if (looks) looks->InitAsPlayer(Animator.get(), type, grade);
    SetStateMachine(std::make_unique<PlayerUnitStateMachine>(*_animatorData, *this, targetFinder, coroutineSystem,
                                                             Config(), projectilesFactory, dividingDamageUnits));
}

void DefaultUnit::GoToIdle() {
    // A unit that has no machine yet is left as it is.
    if (UpdateStateMachine* machine = MutableStateMachine()) machine->Enter<PlayerUnitIdleState>();
}

void DefaultUnit::Kill(glm::vec3 direction) {
    UnitController::Kill(direction);
    // Enemies and tower soldiers request the same death state as player bodies; the direction
    // travels as the state's payload.
    EnterToState<PlayerUnitDeathState>(direction);
}

void DefaultUnit::onDestroy() {
    if (UpdateStateMachine* machine = MutableStateMachine()) machine->Dispose();
}

ENGINE_REGISTER(DefaultUnit)

}  // namespace game
