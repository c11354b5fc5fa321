#pragma once
// The battle is won by this unit's side: it stops where it stands and plays
// one of its victory animations, picked at random. Final.
#include "game/core/i_state.h"

namespace game {

class UnitAnimatorData;
class UnitController;

class PlayerUnitVictoryState final : public IState {
public:
    PlayerUnitVictoryState(const UnitAnimatorData& animator, UnitController& unitController)
        : _animator(animator), _unitController(unitController) {}

    void Enter() override;
    void Exit() override {}

private:
    const UnitAnimatorData& _animator;
    UnitController& _unitController;
};

}  // namespace game
