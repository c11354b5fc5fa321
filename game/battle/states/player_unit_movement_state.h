#pragma once
// Marching toward the end point and looking for an opponent within the aggro
// radius every frame; entered with the end point at the start, and without
// one to resume the march after a fight. On arrival the unit stands there,
// unless opponents it never came near are left: once it has stalled it heads
// for the nearest one, so a tower passed at a distance cannot hold the battle
// open for ever.
#include <glm/vec3.hpp>

#include "game/battle/states/stall_watch.h"
#include "game/core/i_payload_state.h"
#include "game/core/i_state.h"
#include "game/core/i_update_state.h"

namespace game {

class TargetFinder;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

class PlayerUnitMovementState final : public IPayloadState<glm::vec3>, public IState, public IUpdateState {
public:
    PlayerUnitMovementState(const UnitAnimatorData& animatorData, UnitController& unitController,
                            const TargetFinder* targetFinder, const UnitConfig& config);

    void Enter(glm::vec3 endPoint) override;
    void Enter() override;
    void Update() override;
    void Exit() override {}

private:
    void SetToEndPointDestination();

    const UnitAnimatorData& _animatorData;
    UnitController& _unitController;
    const TargetFinder* _targetFinder;
    glm::vec3 _endPoint{0.f};
    float _aggroRadius;
    StallWatch _stallWatch;
    bool _isSeekingNearest = false;  // stalled once: heads for the nearest opponent from then on
};

}  // namespace game
