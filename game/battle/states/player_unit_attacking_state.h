#pragma once
// Fighting: the unit picks the nearest opponent (waking it), walks toward
// where it stood, stops once in range and attacks every AttackingSpeed
// seconds, each attack landing DelayBeforeSpawnProjectile seconds after it
// begins: a projectile, or a direct blow for units without a weapon. When the
// target is gone or dead the unit marches on. Runs in the late update, after
// every frame update. Shared by the player's bodies and the enemy soldiers.
#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/battle/i_targettable.h"
#include "game/core/i_late_update_state.h"
#include "game/core/i_state.h"

namespace game {

class ICoroutineSystem;
class ProjectilesFactory;
class TargetFinder;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

class PlayerUnitAttackingState final : public IState, public ILateUpdateState {
public:
    // Against a boss the attack radius is larger: its square times this.
    static constexpr float BOSS_ATTACK_RADIUS_FACTOR = 1.5f;

    // damageDivision: the bodies sharing a projectile's damage (1 or more).
    PlayerUnitAttackingState(const UnitAnimatorData& animator, UnitController& unitController,
                             ProjectilesFactory* projectilesFactory, const UnitConfig& config,
                             const TargetFinder* targetFinder, ICoroutineSystem* coroutineSystem, int damageDivision);

    void Enter() override;
    void LateUpdate() override;
    void Exit() override;

    ITargettable* Target() const { return _target.get(); }

private:
    using Attack = void (PlayerUnitAttackingState::*)();

    engine::Routine WaitBeforeStart(engine::Handle<UnitController> unit, Attack callback);
    void DamageTarget();
    void SpawnProjectile();
    void SetAttacking(bool value);
    void StopPendingAttack();
    void ResumeMarch();

    const UnitAnimatorData& _animator;
    UnitController& _unitController;
    ProjectilesFactory* _projectilesFactory;
    const UnitConfig& _config;
    const TargetFinder* _targetFinder;
    engine::Handle<ITargettable> _target;
    ICoroutineSystem* _coroutineSystem;
    float _attackRadius = 0.f;  // squared
    float _attackingSpeed;
    float _attackTimer = 0.f;
    float _damage;
    bool _isInAttackingRaduis = false;
    bool _isStopped = false;
    bool _isFirstPasses = false;
    glm::vec3 _damageDirection{0.f, 0.f, 2.f};
    engine::RoutineHandle _waitingCoroutine;
};

}  // namespace game
