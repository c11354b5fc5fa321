#pragma once
// A soldier on a tower shooting at the nearest player unit: it never moves,
// fires its first shot at a random moment within one attack interval (so the
// soldiers of a tower do not fire in step), then one every interval, each at
// once and dealing its share of the tower's damage. Runs in the frame update.
#include "engine/core/handle.h"
#include "game/battle/i_targettable.h"
#include "game/core/i_state.h"
#include "game/core/i_update_state.h"

namespace game {

class ProjectilesFactory;
class TargetFinder;
class TowerConfig;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

class EnemyOnTowerAttackingState final : public IState, public IUpdateState {
public:
    // unitsDivision: the tower soldiers sharing the tower's damage (1 or more).
    EnemyOnTowerAttackingState(const UnitAnimatorData& animator, UnitController& unitController,
                               ProjectilesFactory* projectilesFactory, const UnitConfig& config,
                               const TargetFinder* targetFinder, const TowerConfig& towerConfig, int unitsDivision);

    void Enter() override;
    void Update() override;
    void Exit() override;

    ITargettable* Target() const { return _target.get(); }
    float Damage() const { return _damage; }

private:
    void SpawnProjectile();
    void SetAttacking(bool value);

    const UnitAnimatorData& _animator;
    UnitController& _unitController;
    ProjectilesFactory* _projectilesFactory;
    const UnitConfig& _config;
    const TargetFinder* _targetFinder;
    engine::Handle<ITargettable> _target;
    float _attackRadius;  // squared
    float _attackingSpeed;
    float _attackTimer = 0.f;
    float _damage;
    bool _isInAttackingRaduis = false;
};

}  // namespace game
