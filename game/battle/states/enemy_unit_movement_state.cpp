/*
 * Looks for an opponent every frame and, while there is none in aggro range, renews the
 * destination on even frames only. The stall watch decides between marching straight on and
 * heading for the nearest opponent.
 */
#include "game/battle/states/enemy_unit_movement_state.h"

#include "engine/core/engine.h"
#include "game/battle/states/player_unit_attacking_state.h"
#include "game/battle/target_finder.h"
#include "game/battle/unit_config.h"
#include "game/battle/unit_controller.h"

namespace game {

EnemyUnitMovementState::EnemyUnitMovementState(const UnitAnimatorData& animatorData, UnitController& unitController,
                                               const TargetFinder* targetFinder, const UnitConfig& config)
    : _animatorData(animatorData),
      _unitController(unitController),
      _targetFinder(targetFinder),
      _aggroRadius(config.AggroRadius) {}

// Both the stall watch and the seeking flag start afresh, so a march resumed after a fight goes
// straight ahead again until it stalls.
void EnemyUnitMovementState::Enter() {
    _animatorData.SetBool(UnitAnimatorData::IS_MOVING_HASH, true);
    _stallWatch.Reset(_unitController.transform().position());
    _isSeekingNearest = false;
}

void EnemyUnitMovementState::Update() {
    // The team passed is the searcher's own, not the one searched for.
    if (_targetFinder && _targetFinder->FindEnemyInDetectRadius(_unitController.transform().position(), _aggroRadius,
                                                                TeamIndex::Enemy)) {
        _unitController.EnterToState<PlayerUnitAttackingState>();
        return;
    }
    MoveForward();
}

void EnemyUnitMovementState::MoveForward() {
    // Odd frames keep the destination set before, which is why the time given to the stall watch
    // below is doubled: frames of 0.02 s count as 0.04 s.
    if (engine::engineTime().frameCount() % 2 != 0) return;
    const glm::vec3 position = _unitController.transform().position();
    // Renewed every other frame, so a check stands for two frames.
    if (_stallWatch.IsStalled(position, 2.f * engine::engineTime().deltaTime())) _isSeekingNearest = true;
    ITargettable* nearest =
        _isSeekingNearest && _targetFinder ? _targetFinder->GetNearestEnemyTransform(position, TeamIndex::Enemy) : nullptr;
    // With no opponent found, even a stalled unit keeps aiming ahead: from z = 50 the destination
    // is z = 40.
    _unitController.SetDestination(nearest ? nearest->GetTransform().position()
                                           : position - glm::vec3(0.f, 0.f, STEP_AHEAD));
}

}  // namespace game
