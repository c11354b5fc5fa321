/*
 * Fights from a fixed spot with one target, picked on entry and kept until it dies or its handle
 * empties, when control goes back to the idle state. Each Update runs the same gates in order:
 * live target, turn toward it, range, then timer. A shot goes out only when all of them pass, and
 * leaving the state clears the attacking animation.
 */
#include "game/battle/states/enemy_on_tower_attacking_state.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/battle/states/attack_actions.h"
#include "game/battle/states/enemy_on_tower_idle_state.h"
#include "game/battle/target_finder.h"
#include "game/battle/tower_config.h"
#include "game/battle/unit_config.h"
#include "game/battle/unit_controller.h"

namespace game {

// The damage share is worked out once: a total of 30 over 3 soldiers gives 10 a shot. A division
// of 0 or less counts as 1, so it can neither divide by zero nor turn the damage negative.
EnemyOnTowerAttackingState::EnemyOnTowerAttackingState(const UnitAnimatorData& animator, UnitController& unitController,
                                                       ProjectilesFactory* projectilesFactory, const UnitConfig& config,
                                                       const TargetFinder* targetFinder, const TowerConfig& towerConfig,
                                                       int unitsDivision)
    : _animator(animator),
      _unitController(unitController),
      _projectilesFactory(projectilesFactory),
      _config(config),
      _targetFinder(targetFinder),
      // The height factor multiplies the squared radius: from a factor of 2
      // a soldier shoots from about 1.41 times its radius.
      _attackRadius(config.AttackingRadius * config.AttackingRadius * towerConfig.ChildUnitsHeightAttackingRadiusKoef),
      _attackingSpeed(config.AttackingSpeed),
      _damage(towerConfig.TotalDamage / static_cast<float>(std::max(unitsDivision, 1))) {}

void EnemyOnTowerAttackingState::Enter() {
    _isInAttackingRaduis = false;
    // The clamp keeps the upper bound from falling below the lower one if the configured interval
    // is negative.
    _attackTimer = engine::Engine::current().random().range(0.f, std::max(_attackingSpeed, 0.f));
    // Without a finder the target stays null, so the first Update returns to idle.
    _target = _targetFinder
                  ? _targetFinder->GetNearestEnemyTransform(_unitController.transform().position(), TeamIndex::Enemy)
                  : nullptr;
}

void EnemyOnTowerAttackingState::Update() {
    ITargettable* target = _target.get();
    if (!target || target->IsDead()) {
        _unitController.EnterToState<EnemyOnTowerIdleState>();
        return;
    }
    _unitController.SmoothLookAt(target->GetTransform());
    // Range is a latch: once reached it is not measured again until the next Enter.
    if (!_isInAttackingRaduis) {
        _isInAttackingRaduis = TargetFinder::GetSqrDistance(_unitController.transform().position(),
                                                            target->GetTransform().position()) < _attackRadius;
        if (!_isInAttackingRaduis) return;
    }
    // The timer runs down only while in range, so the random first delay starts there and not on
    // entry.
    if (_attackTimer <= 0.f) {
        _attackTimer = _attackingSpeed;
        SpawnProjectile();
        SetAttacking(true);
        return;
    }
    _attackTimer -= engine::engineTime().deltaTime();
}

void EnemyOnTowerAttackingState::Exit() { SetAttacking(false); }

void EnemyOnTowerAttackingState::SpawnProjectile() {
    if (ITargettable* target = _target.get())
        FireProjectile(_projectilesFactory, _unitController, _config, *target, _damage);
}

void EnemyOnTowerAttackingState::SetAttacking(bool value) { ShowAttacking(_animator, _config.ShootingType, value); }

}  // namespace game
