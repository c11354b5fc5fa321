#include "game/battle/states/player_unit_movement_state.h"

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

void PlayerUnitMovementState::Enter(glm::vec3 endPoint) {
    _endPoint = endPoint;
    SetToEndPointDestination();
}

void PlayerUnitMovementState::Enter() {
    _unitController.SetActiveNavAgentEnabled(true);
    SetToEndPointDestination();
}

void PlayerUnitMovementState::Update() {
    if (_targetFinder && _targetFinder->FindEnemyInDetectRadius(_unitController.transform().position(), _aggroRadius,
                                                                _unitController.GetTeamIndex()))
        _unitController.EnterToState<PlayerUnitAttackingState>();
}

void PlayerUnitMovementState::SetToEndPointDestination() {
    _unitController.SetDestination(_endPoint);
    _animatorData.SetBool(UnitAnimatorData::IS_MOVING_HASH, true);
}

}  // namespace game
