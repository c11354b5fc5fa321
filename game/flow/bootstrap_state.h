#pragma once
// The first state of the flow. Its constructor registers the game-wide
// systems in their fixed order, reading the saved progress exactly once;
// entering it starts loading the player's current level.
#include <memory>

#include "game/core/i_state.h"

namespace game {

class AudioContainer;
class ICoroutineSystem;
class IStateMachine;
class UnitsContainer;

class BootstrapState final : public IState {
public:
    // `audioContainer` may be null: the game then plays silent.
    BootstrapState(IStateMachine& stateMachine, ICoroutineSystem& coroutineSystem,
                   const std::shared_ptr<const UnitsContainer>& unitsContainer, AudioContainer* audioContainer);

    void Enter() override;
    void Exit() override {}

private:
    IStateMachine& _stateMachine;
};

}  // namespace game
