#pragma once
// The game flow: load a level, the board phase, the battle, the result.
// Reached by others only through Enter<TState>().
#include <memory>

#include "engine/core/handle.h"
#include "game/core/update_state_machine.h"
#include "game/flow/game_assets.h"

namespace game {

class AudioContainer;
class Curtain;
class ICoroutineSystem;

class GameStateMachine final : public UpdateStateMachine {
public:
    // Registers the states; BootstrapState first, because its constructor
    // registers the systems the others fetch.
    GameStateMachine(ICoroutineSystem& coroutineSystem, engine::Handle<Curtain> curtain, AudioContainer* audioContainer,
                     GameAssets assets);

    IExitableState* CurrentState() const { return GetActiveState(); }
};

}  // namespace game
