#pragma once
#include "game/core/i_state.h"

namespace game {

class IStateMachine;

// The battle is won; the win panel appears 3 s later and requests the next
// load. Nothing is ticked here. The level report and the music fade join
// Enter with the analytics and audio systems.
class WinState final : public IState {
public:
    explicit WinState(IStateMachine& stateMachine) : _stateMachine(stateMachine) {}
    void Enter() override {}
    void Exit() override {}

private:
    IStateMachine& _stateMachine;
};

}  // namespace game
