/*
 * Holds a boss still and polls the target finder on each Update, moving on to the attacking state
 * at the first hit.
 */
#include "game/enemies/boss/boss_idle_state.h"

#include "game/battle/target_finder.h"
#include "game/battle/unit_animator_data.h"
#include "game/battle/unit_config.h"
#include "game/battle/unit_controller.h"
#include "game/enemies/boss/boss_attacking_state.h"

namespace game {

// The radius is copied once, so a later change to the config does not reach this state.
BossIdleState::BossIdleState(const UnitAnimatorData& animator, UnitController& unitController,
                             const TargetFinder* targetFinder, const UnitConfig& config)
    : _animator(animator),
      _unitController(unitController),
      _targetFinder(targetFinder),
      _aggroRadius(config.AggroRadius) {}

void BossIdleState::Enter() {
    _unitController.SetActiveNavAgentEnabled(true);
    _animator.SetBool(UnitAnimatorData::IS_MOVING_HASH, false);
}

void BossIdleState::Update() {
    // With no finder this state never ends by itself; BossUnit::TriggerMovement can still start
    // the fight.
    if (_targetFinder && _targetFinder->FindEnemyInDetectRadius(_unitController.transform().position(), _aggroRadius,
                                                                _unitController.GetTeamIndex()))
        _unitController.EnterToState<BossAttackingState>();
}

}  // namespace game
