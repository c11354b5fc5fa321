/*
 * Runs a fight against one target chosen on entry. LateUpdate goes through target, range, stopping
 * and timer in that order, and an expired timer starts a delayed routine that fires or strikes.
 * That routine belongs to the current stay in the state: both Enter and Exit cancel it, so an
 * attack begun on one target cannot land on the next. When the target is lost, the unit's team
 * decides which movement state follows.
 */
#include "game/battle/states/player_unit_attacking_state.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/battle/states/attack_actions.h"
#include "game/battle/states/enemy_unit_movement_state.h"
#include "game/battle/states/player_unit_movement_state.h"
#include "game/battle/target_finder.h"
#include "game/battle/unit_config.h"
#include "game/battle/unit_controller.h"
#include "game/core/game_assert.h"
#include "game/core/i_coroutine_system.h"

namespace game {

// Only projectiles use this share: a damage of 12 with a division of 3 gives 4 each. Divisions
// below 1 count as 1.
PlayerUnitAttackingState::PlayerUnitAttackingState(const UnitAnimatorData& animator, UnitController& unitController,
                                                   ProjectilesFactory* projectilesFactory, const UnitConfig& config,
                                                   const TargetFinder* targetFinder, ICoroutineSystem* coroutineSystem,
                                                   int damageDivision)
    : _animator(animator),
      _unitController(unitController),
      _projectilesFactory(projectilesFactory),
      _config(config),
      _targetFinder(targetFinder),
      _coroutineSystem(coroutineSystem),
      _attackingSpeed(config.AttackingSpeed),
      _damage(config.Damage / static_cast<float>(std::max(damageDivision, 1))) {}

void PlayerUnitAttackingState::Enter() {
    StopPendingAttack();
    _isInAttackingRaduis = false;
    _isStopped = false;
    // The timer starts full once in a unit's life, then keeps what is left.
    if (!_isFirstPasses) {
        // Keeping the remainder means that leaving and re-entering the state neither restarts the
        // wait nor skips it.
        _isFirstPasses = true;
        _attackTimer = _attackingSpeed;
    }
    const glm::vec3 position = _unitController.transform().position();
    _target =
        _targetFinder ? _targetFinder->GetNearestEnemyTransform(position, _unitController.GetTeamIndex()) : nullptr;
    ITargettable* target = _target.get();
    // With nobody to fight, the next LateUpdate sees the empty target and resumes the march.
    if (!target) return;
    target->SetAttacked();
    const float radius = _config.AttackingRadius;
    // A radius of 2 gives 4, or 6 against a boss, which is a reach of about 2.45.
    _attackRadius = radius * radius * (target->IsBoss() ? BOSS_ATTACK_RADIUS_FACTOR : 1.f);
    // The destination is set once, from where the target stands now; LateUpdate turns the unit but
    // does not renew it.
    _unitController.SetDestination(target->GetTransform().position());
}

void PlayerUnitAttackingState::LateUpdate() {
    ITargettable* target = _target.get();
    // The handle can empty between frames, so it is resolved again on each tick before use.
    if (!target || target->IsDead()) {
        ResumeMarch();
        return;
    }
    _unitController.SmoothLookAt(target->GetTransform());
    // Once in range the unit stays committed: the distance is not measured again before the next
    // Enter.
    if (!_isInAttackingRaduis) {
        const float d2 =
            TargetFinder::GetSqrDistance(_unitController.transform().position(), target->GetTransform().position());
        _isInAttackingRaduis = d2 < _attackRadius;
        if (!_isInAttackingRaduis) return;
    }
    // The flag makes the stop a single call for each stay in the state.
    if (!_isStopped) {
        _unitController.StopMovement();
        _isStopped = true;
    }
    if (_attackTimer <= 0.f) {
        // The next interval counts from the start of the attack, not from the moment it lands.
        _attackTimer = _attackingSpeed;
        GAME_CHECK(_coroutineSystem, "a unit in battle needs the game's routine runner; its Init was given none");
        // The handle is kept so that StopPendingAttack can cancel the attack during its delay.
        _waitingCoroutine = _coroutineSystem->StartCoroutine(
            WaitBeforeStart(&_unitController, _config.HasWeapon ? &PlayerUnitAttackingState::SpawnProjectile
                                                                : &PlayerUnitAttackingState::DamageTarget));
        SetAttacking(true);
        return;
    }
    _attackTimer -= engine::engineTime().deltaTime();
}

// Leaving within the delay drops the attack that was about to land.
void PlayerUnitAttackingState::Exit() {
    SetAttacking(false);
    StopPendingAttack();
}

// Each team's machine must have the movement state chosen here.
void PlayerUnitAttackingState::ResumeMarch() {
    if (_unitController.GetTeamIndex() == TeamIndex::Player) _unitController.EnterToState<PlayerUnitMovementState>();
    else _unitController.EnterToState<EnemyUnitMovementState>();
}

void PlayerUnitAttackingState::StopPendingAttack() {
    if (_waitingCoroutine && _coroutineSystem) _coroutineSystem->StopCoroutine(_waitingCoroutine);
    // Clearing the handle keeps a later call from stopping the same routine twice.
    _waitingCoroutine = {};
}

// The state lives as long as its unit, so it is touched only while the unit is.
engine::Routine PlayerUnitAttackingState::WaitBeforeStart(engine::Handle<UnitController> unit, Attack callback) {
    co_await engine::wait::seconds(_config.DelayBeforeSpawnProjectile);
    // The handle is tested before anything reached through this, because the wait may outlast the
    // unit.
    if (unit) (this->*callback)();
}

void PlayerUnitAttackingState::DamageTarget() {
    // A blow deals the kind's whole damage, not a body's share.
    if (ITargettable* target = _target.get()) target->GetDamage(_config.Damage, _damageDirection, true);
}

void PlayerUnitAttackingState::SpawnProjectile() {
    // The target is resolved when the delay ends, so one that vanished meanwhile draws no
    // projectile.
    if (ITargettable* target = _target.get())
        FireProjectile(_projectilesFactory, _unitController, _config, *target, _damage);
}

void PlayerUnitAttackingState::SetAttacking(bool value) { ShowAttacking(_animator, _config.ShootingType, value); }

}  // namespace game
