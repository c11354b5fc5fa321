#pragma once
// Owns the game-flow machine and forwards the start-up object's ticks to it.
#include <memory>

#include "engine/core/handle.h"
#include "game/flow/game_state_machine.h"

namespace game {

class GameSystem {
public:
    // Sets the frame-rate target, keeps the screen awake, builds the flow
    // and enters BootstrapState.
    GameSystem(ICoroutineSystem& coroutineSystem, engine::Handle<Curtain> curtain, AudioContainer* audioContainer,
               GameAssets assets);

    void GameUpdate() { _gameStateMachine->UpdateState(); }
    void GameFixedUpdate() { _gameStateMachine->FixedUpdateState(); }
    void GameLateUpdate() { _gameStateMachine->LateUpdateState(); }

    GameStateMachine& StateMachine() { return *_gameStateMachine; }

private:
    std::unique_ptr<GameStateMachine> _gameStateMachine;
};

}  // namespace game
