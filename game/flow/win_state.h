#pragma once
// The battle is won: the flow waits here, unticked, until the win panel's
// button loads the next level. Entered by the battle controller at the
// deciding death.
#include "game/core/i_state.h"

namespace game {

class WinState final : public IState {
public:
    void Enter() override {}
    void Exit() override {}
};

}  // namespace game
