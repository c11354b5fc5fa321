#pragma once
// The battle is lost: the flow waits here, unticked, until the lose panel's
// button loads the level again. Entered by the battle controller at the
// deciding death.
#include "game/core/i_state.h"

namespace game {

class FailState final : public IState {
public:
    void Enter() override {}
    void Exit() override {}
};

}  // namespace game
