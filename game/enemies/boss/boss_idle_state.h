#pragma once
// A boss waiting where it stands, its agent on, until an opponent comes
// within its aggro radius; then it attacks.
#include "game/core/i_state.h"
#include "game/core/i_update_state.h"

namespace game {

class TargetFinder;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

class BossIdleState final : public IState, public IUpdateState {
public:
    BossIdleState(const UnitAnimatorData& animator, UnitController& unitController, const TargetFinder* targetFinder,
                  const UnitConfig& config);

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
