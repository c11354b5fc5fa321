#pragma once
// A woken enemy soldier advancing along -z, its destination renewed 10 units
// ahead every other frame, until a player unit comes within its aggro radius.
// It does not turn toward players off to the side before then, unless the
// march has come to the end of the field: an enemy that walked past the army
// would stand there for ever and the battle would never end, so once it has
// made no headway for STALL_SECONDS it heads for the nearest player unit.
#include <glm/vec3.hpp>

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
    static constexpr float STALL_SECONDS = 2.f;

    EnemyUnitMovementState(const UnitAnimatorData& animatorData, UnitController& unitController,
                           const TargetFinder* targetFinder, const UnitConfig& config);

    void Enter() override;
    void Update() override;
    void Exit() override {}

private:
    void MoveForward();
    // True once the unit has gained less than a hand's breadth along -z for
    // STALL_SECONDS (measured over the frames it renews its destination).
    bool IsStalled(glm::vec3 position);

    const UnitAnimatorData& _animatorData;
    UnitController& _unitController;
    const TargetFinder* _targetFinder;
    float _aggroRadius;
    float _headwayMark = 0.f;  // z where the current stretch without headway began
    float _secondsWithoutHeadway = 0.f;
};

}  // namespace game
