#pragma once
// A boss fighting: it walks toward where the nearest opponent stood, stops
// once in reach and attacks whenever its timer runs out. On each attack turn
// the first special attack in its list that is ready is used instead of the
// ordinary attack; while any special attack plays the boss does nothing else.
// The ordinary attack lands DelayBeforeSpawnProjectile seconds after it
// begins: a shot for a boss with a weapon, a blow otherwise. When the target
// is gone the boss waits again.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/battle/i_targettable.h"
#include "game/core/i_state.h"
#include "game/core/i_update_state.h"

namespace game {

class BossAbility;
class ICoroutineSystem;
class ProjectilesFactory;
class TargetFinder;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

class BossAttackingState final : public IState, public IUpdateState {
public:
    // The push of a blow that kills.
    static constexpr glm::vec3 BLOW_DIRECTION{0.f, 0.f, 2.f};
    // The first attack of an engagement comes after a random share of the
    // attack interval between 1 / this and 1.
    static constexpr float FIRST_ATTACK_HASTE = 1.5f;

    BossAttackingState(const UnitAnimatorData& animator, UnitController& unitController,
                       const TargetFinder* targetFinder, const UnitConfig& config,
                       ProjectilesFactory* projectilesFactory, ICoroutineSystem* coroutineSystem,
                       const std::vector<engine::Handle<BossAbility>>& bossAbilities);

    void Enter() override;
    void Update() override;
    void Exit() override;

    ITargettable* Target() const { return _target.get(); }
    float AttackTimer() const { return _attackTimer; }

private:
    using Attack = void (BossAttackingState::*)();

    bool IsAnyAbilityActive() const;
    // The first special attack that is ready, or null.
    BossAbility* ReadyAbility() const;
    engine::Routine WaitBeforeStart(engine::Handle<UnitController> unit, Attack callback);
    void DamageTarget();
    void SpawnProjectile();
    void SetAttacking(bool value);

    const UnitAnimatorData& _animator;
    UnitController& _unitController;
    ProjectilesFactory* _projectilesFactory;
    const UnitConfig& _config;
    const TargetFinder* _targetFinder;
    ICoroutineSystem* _coroutineSystem;
    const std::vector<engine::Handle<BossAbility>>& _bossAbilities;
    engine::Handle<ITargettable> _target;
    float _attackRadius = 0.f;  // squared
    float _attackingSpeed;
    float _attackTimer = 0.f;
    bool _isInAttackingRadius = false;
    bool _isStopped = false;
    // Set at the boss's first engagement, which starts the special attacks'
    // cooldowns.
    bool _isShowedBossFightText = false;
};

}  // namespace game
