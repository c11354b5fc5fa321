/*
 * Sends the unit to a stored end point and checks for opponents every frame, passing to the
 * attacking state as soon as one is near. Both ways of entering share one routine that resets the
 * stall handling and sets the destination.
 */
#include "game/battle/states/player_unit_movement_state.h"

#include "engine/core/engine.h"
#include "game/battle/states/player_unit_attacking_state.h"
#include "game/battle/target_finder.h"
#include "game/battle/unit_config.h"
#include "game/battle/unit_controller.h"

namespace game {

PlayerUnitMovementState::PlayerUnitMovementState(const UnitAnimatorData& animatorData, UnitController& unitController,
                                                 const TargetFinder* targetFinder, const UnitConfig& config)
    : _animatorData(animatorData),
      _unitController(unitController),
      _targetFinder(targetFinder),
      _aggroRadius(config.AggroRadius) {}

// Stores the point, since the entry without one reuses it after each fight.
void PlayerUnitMovementState::Enter(glm::vec3 endPoint) {
    _endPoint = endPoint;
    SetToEndPointDestination();
}

void PlayerUnitMovementState::Enter() {
    // The entry with a point leaves this out: the start state has already enabled the agent before
    // its delay.
    _unitController.SetActiveNavAgentEnabled(true);
    SetToEndPointDestination();
}

void PlayerUnitMovementState::Update() {
    const glm::vec3 position = _unitController.transform().position();
    if (_targetFinder && _targetFinder->FindEnemyInDetectRadius(position, _aggroRadius, _unitController.GetTeamIndex())) {
        _unitController.EnterToState<PlayerUnitAttackingState>();
        return;
    }
    // Measured every frame, so a single frame's time is passed, not two as for the enemy.
    if (_stallWatch.IsStalled(position, engine::engineTime().deltaTime())) _isSeekingNearest = true;
    // Renewed every other frame, as a marching enemy's is.
    if (!_isSeekingNearest || !_targetFinder || engine::engineTime().frameCount() % 2 != 0) return;
    // If no opponent is left, the previous destination stands.
    if (ITargettable* nearest = _targetFinder->GetNearestEnemyTransform(position, _unitController.GetTeamIndex()))
        _unitController.SetDestination(nearest->GetTransform().position());
}

void PlayerUnitMovementState::SetToEndPointDestination() {
    // The reset measures stalling from the present position, so time spent standing in a fight
    // does not count.
    _stallWatch.Reset(_unitController.transform().position());
    _isSeekingNearest = false;
    _unitController.SetDestination(_endPoint);
    _animatorData.SetBool(UnitAnimatorData::IS_MOVING_HASH, true);
}

}  // namespace game
