#pragma once
#include "game/core/i_state.h"

namespace game {

// Registered for completeness: pausing stops time while the flow stays where
// it is, so no transition leads here.
class PauseState final : public IState {
public:
    void Enter() override {}
    void Exit() override {}
};

}  // namespace game
