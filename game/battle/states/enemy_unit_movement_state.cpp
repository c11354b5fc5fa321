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

void EnemyUnitMovementState::Enter() {
    _animatorData.SetBool(UnitAnimatorData::IS_MOVING_HASH, true);
    _headwayMark = _unitController.transform().position().z;
    _secondsWithoutHeadway = 0.f;
}

void EnemyUnitMovementState::Update() {
    if (_targetFinder && _targetFinder->FindEnemyInDetectRadius(_unitController.transform().position(), _aggroRadius,
                                                                TeamIndex::Enemy)) {
        _unitController.EnterToState<PlayerUnitAttackingState>();
        return;
    }
    MoveForward();
}

void EnemyUnitMovementState::MoveForward() {
    if (engine::engineTime().frameCount() % 2 != 0) return;
    const glm::vec3 position = _unitController.transform().position();
    if (IsStalled(position) && _targetFinder) {
        if (ITargettable* nearest = _targetFinder->GetNearestEnemyTransform(position, TeamIndex::Enemy)) {
            _unitController.SetDestination(nearest->GetTransform().position());
            return;
        }
    }
    _unitController.SetDestination(position - glm::vec3(0.f, 0.f, STEP_AHEAD));
}

bool EnemyUnitMovementState::IsStalled(glm::vec3 position) {
    constexpr float HEADWAY = 0.1f;
    if (_headwayMark - position.z >= HEADWAY) {
        _headwayMark = position.z;
        _secondsWithoutHeadway = 0.f;
        return false;
    }
    // Renewed every other frame, so each call stands for two frames.
    _secondsWithoutHeadway += 2.f * engine::engineTime().deltaTime();
    return _secondsWithoutHeadway >= STALL_SECONDS;
}

}  // namespace game
