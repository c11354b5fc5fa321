/*
 * Drives the boss in battle: it walks to the nearest enemy, stops once in range, then attacks at a
 * fixed interval. Enter picks the target and rolls the first delay, and Update moves through
 * approach, stop and countdown using two flags and a timer. When the timer runs out, a ready
 * special attack takes precedence over the ordinary blow or shot. While a special attack is
 * active, Enter and Update leave all of this untouched, so the fight resumes where it paused. An
 * ordinary attack lands after a delay in a routine that outlasts the state's exit.
 */
#include "game/enemies/boss/boss_attacking_state.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/battle/states/attack_actions.h"
#include "game/battle/target_finder.h"
#include "game/battle/unit_animator_data.h"
#include "game/battle/unit_config.h"
#include "game/battle/unit_controller.h"
#include "game/core/game_assert.h"
#include "game/core/i_coroutine_system.h"
#include "game/enemies/boss/boss_ability.h"
#include "game/enemies/boss/boss_idle_state.h"

namespace game {

// The radius is squared once here because Update compares it with a squared distance. A radius of
// 5 is stored as 25.
BossAttackingState::BossAttackingState(const UnitAnimatorData& animator, UnitController& unitController,
                                       const TargetFinder* targetFinder, const UnitConfig& config,
                                       ProjectilesFactory* projectilesFactory, ICoroutineSystem* coroutineSystem,
                                       const std::vector<engine::Handle<BossAbility>>& bossAbilities)
    : _animator(animator),
      _unitController(unitController),
      _projectilesFactory(projectilesFactory),
      _config(config),
      _targetFinder(targetFinder),
      _coroutineSystem(coroutineSystem),
      _bossAbilities(bossAbilities),
      _attackRadius(config.AttackingRadius * config.AttackingRadius),
      _attackingSpeed(config.AttackingSpeed) {}

void BossAttackingState::Enter() {
    // The first engagement starts the special attacks' cooldowns. Later entries skip this, so an
    // attack that stopped its own count stays stopped.
    if (!_isShowedBossFightText) {
        _isShowedBossFightText = true;
        for (const auto& handle : _bossAbilities)
            if (BossAbility* ability = handle.get()) ability->StartAbilityCooldown();
    }
    // A special attack under way keeps the target, timer and path it has.
    if (IsAnyAbilityActive()) return;
    _animator.SetBool(UnitAnimatorData::IS_MOVING_HASH, true);
    // Both flags must be cleared for a new target, or Update would skip the approach and attack
    // from wherever the boss stands.
    _isInAttackingRadius = false;
    _isStopped = false;
    const glm::vec3 position = _unitController.transform().position();
    _target =
        _targetFinder ? _targetFinder->GetNearestEnemyTransform(position, _unitController.GetTeamIndex()) : nullptr;
    // The first wait is random and at most a full interval; it starts to run down only once the
    // boss is in range.
    _attackTimer = engine::Engine::current().random().range(_attackingSpeed / FIRST_ATTACK_HASTE, _attackingSpeed);
    if (ITargettable* target = _target.get()) _unitController.SetDestination(target->GetTransform().position());
}

void BossAttackingState::Update() {
    if (IsAnyAbilityActive()) return;
    ITargettable* target = _target.get();
    // The handle is empty once the target is destroyed, and a dead target may still exist, so both
    // are checked. The return matters because the transition has already left this state.
    if (!target || target->IsDead()) {
        _unitController.EnterToState<BossIdleState>();
        return;
    }
    _unitController.SmoothLookAt(target->GetTransform());
    if (!_isInAttackingRadius) {
        const float d2 =
            TargetFinder::GetSqrDistance(_unitController.transform().position(), target->GetTransform().position());
        // The bound is strict: with a radius of 5, a squared distance of 25 keeps the boss walking
        // and 24.9 stops it. Once passed, the range is not checked again until the next Enter, so
        // a target that steps back is still attacked.
        if (!(d2 < _attackRadius)) return;
        _isInAttackingRadius = true;
    }
    if (!_isStopped) {
        _unitController.StopMovement();
        _isStopped = true;
    }
    // The frame that takes the timer to 0 or below also returns, so the attack starts on the
    // following update.
    if (_attackTimer > 0.f) {
        _attackTimer -= engine::engineTime().deltaTime();
        return;
    }
    // Resetting before the choice makes a special attack use up a full interval too. The timer
    // stands still while that attack is active.
    _attackTimer = _attackingSpeed;
    if (BossAbility* ability = ReadyAbility()) {
        ability->Use(_targetFinder);
        return;
    }
    GAME_CHECK(_coroutineSystem, "a boss in battle needs the game's routine runner; its Init was given none");
    // The routine runs on the game's runner rather than on the boss, so it can outlive the boss.
    // It is given a handle to the unit to detect that.
    _coroutineSystem->StartCoroutine(WaitBeforeStart(&_unitController, _config.HasWeapon
                                                                           ? &BossAttackingState::SpawnProjectile
                                                                           : &BossAttackingState::DamageTarget));
    SetAttacking(true);
}

// This only ends the attack animation; a pending blow or a running special attack carries on.
void BossAttackingState::Exit() { SetAttacking(false); }

bool BossAttackingState::IsAnyAbilityActive() const {
    return std::any_of(_bossAbilities.begin(), _bossAbilities.end(), [](const engine::Handle<BossAbility>& ability) {
        return ability && ability->IsAbilityActive();
    });
}

BossAbility* BossAttackingState::ReadyAbility() const {
    // List order is the priority: when several are ready the earliest wins, and the others wait
    // for a later interval.
    for (const auto& handle : _bossAbilities)
        if (BossAbility* ability = handle.get(); ability && ability->IsReady()) return ability;
    return nullptr;
}

// Not cancelled when the state is left: an attack begun lands. The state
// lives as long as its boss, so it is touched only while the boss is.
engine::Routine BossAttackingState::WaitBeforeStart(engine::Handle<UnitController> unit, Attack callback) {
    co_await engine::wait::seconds(_config.DelayBeforeSpawnProjectile);
    // The handle is tested before any member is used, because the state is gone when its boss is.
    if (unit) (this->*callback)();
}

void BossAttackingState::DamageTarget() {
    // The target is read when the blow lands, not when it began. If the state was re-entered
    // during the delay, the new target is hit, and if the target was destroyed nothing happens.
    if (ITargettable* target = _target.get()) target->GetDamage(_config.Damage, BLOW_DIRECTION, true);
}

void BossAttackingState::SpawnProjectile() {
    if (ITargettable* target = _target.get())
        FireProjectile(_projectilesFactory, _unitController, _config, *target, _config.Damage);
}

void BossAttackingState::SetAttacking(bool value) { ShowAttacking(_animator, _config.ShootingType, value); }

}  // namespace game
