#pragma once
// A soldier on a tower watching for player units within its aggro radius,
// enlarged by the tower's height factor.
#include "game/core/i_state.h"
#include "game/core/i_update_state.h"

namespace game {

class TargetFinder;
class TowerConfig;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

class EnemyOnTowerIdleState final : public IState, public IUpdateState {
public:
    EnemyOnTowerIdleState(const UnitAnimatorData& animator, UnitController& unitController,
                          const TargetFinder* targetFinder, const UnitConfig& unitConfig,
                          const TowerConfig& towerConfig);

    void Enter() override;
    void Update() override;
    void Exit() override {}

private:
    const UnitAnimatorData& _animator;
    UnitController& _unitController;
    const TargetFinder* _targetFinder;
    float _aggroRadius;
};

}  // namespace game
