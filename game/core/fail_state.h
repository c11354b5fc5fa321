#pragma once
#include "game/core/i_state.h"

namespace game {

class IStateMachine;

// The battle is lost; the lose panel appears 3 s later and requests a
// reload of the level. Nothing is ticked here. The level report and the music fade join
// Enter with the analytics and audio systems.
class FailState final : public IState {
public:
    explicit FailState(IStateMachine& stateMachine) : _stateMachine(stateMachine) {}
    void Enter() override {}
    void Exit() override {}

private:
    IStateMachine& _stateMachine;
};

}  // namespace game
