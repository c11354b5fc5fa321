#pragma once
// A woken enemy soldier advancing along -z, its destination renewed 10 units
// ahead every other frame, until a player unit comes within its aggro radius.
// It does not turn toward players off to the side before then, unless the
// march has come to the end of the field: an enemy that walked past the army
// would stand there for ever and the battle would never end, so once it has
// stalled it heads for the nearest player unit.
#include "game/battle/states/stall_watch.h"
#include "game/core/i_state.h"
#include "game/core/i_update_state.h"

namespace game {

class TargetFinder;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

class EnemyUnitMovementState final : public IState, public IUpdateState {
public:
    static constexpr float STEP_AHEAD = 10.f;

    EnemyUnitMovementState(const UnitAnimatorData& animatorData, UnitController& unitController,
                           const TargetFinder* targetFinder, const UnitConfig& config);

    void Enter() override;
    void Update() override;
    void Exit() override {}

private:
    void MoveForward();

    const UnitAnimatorData& _animatorData;
    UnitController& _unitController;
    const TargetFinder* _targetFinder;
    float _aggroRadius;
    StallWatch _stallWatch;
    bool _isSeekingNearest = false;  // stalled once: heads for the nearest player unit from then on
};

}  // namespace game
