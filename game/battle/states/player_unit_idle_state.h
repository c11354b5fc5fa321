#pragma once
// Standing still, waiting to be woken (enemy soldiers only; a player body
// never enters it). No tick: an idle soldier does not look for players.
#include "game/core/i_state.h"

namespace game {

class UnitAnimatorData;

class PlayerUnitIdleState final : public IState {
public:
    explicit PlayerUnitIdleState(const UnitAnimatorData& animatorData) : _animatorData(animatorData) {}

    void Enter() override;
    void Exit() override {}

private:
    const UnitAnimatorData& _animatorData;
};

}  // namespace game
