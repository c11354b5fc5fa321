#pragma once
// The board after the battle has started: every press is ignored.
#include "game/core/i_state.h"

namespace game {

class BattleState final : public IState {
public:
    void Enter() override {}
    void Exit() override {}
};

}  // namespace game
