/*
 * Waits on the tower until the finder reports an opponent within the enlarged aggro radius, then
 * hands over to the attacking state, which picks its own target.
 */
#include "game/battle/states/enemy_on_tower_idle_state.h"

#include "game/battle/states/enemy_on_tower_attacking_state.h"
#include "game/battle/target_finder.h"
#include "game/battle/tower_config.h"
#include "game/battle/unit_config.h"
#include "game/battle/unit_controller.h"

namespace game {

// The height factor scales the plain radius here but a squared one in the attacking state: with a
// factor of 2, an aggro radius of 10 becomes 20, while an attack radius of 10 reaches about 14.1.
EnemyOnTowerIdleState::EnemyOnTowerIdleState(const UnitAnimatorData& animator, UnitController& unitController,
                                             const TargetFinder* targetFinder, const UnitConfig& unitConfig,
                                             const TowerConfig& towerConfig)
    : _animator(animator),
      _unitController(unitController),
      _targetFinder(targetFinder),
      _aggroRadius(unitConfig.AggroRadius * towerConfig.ChildUnitsHeightAttackingRadiusKoef) {}

void EnemyOnTowerIdleState::Enter() { _animator.SetBool(UnitAnimatorData::IS_MOVING_HASH, false); }

void EnemyOnTowerIdleState::Update() {
    // Without a finder the soldier simply stays idle.
    if (_targetFinder &&
        _targetFinder->FindEnemyInDetectRadius(_unitController.transform().position(), _aggroRadius, TeamIndex::Enemy))
        _unitController.EnterToState<EnemyOnTowerAttackingState>();
}

}  // namespace game
