#include "game/flow/game_system.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "game/flow/bootstrap_state.h"

namespace game {
namespace {
constexpr int TARGET_FRAME_RATE = 60;
}  // namespace

GameSystem::GameSystem(ICoroutineSystem& coroutineSystem, engine::Handle<Curtain> curtain,
                       AudioContainer* audioContainer, GameAssets assets) {
    engine::engineTime().setTargetFrameRate(TARGET_FRAME_RATE);
    // The screen never sleeps while the game runs; headless runs have none.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_DisableScreenSaver();
    _gameStateMachine = std::make_unique<GameStateMachine>(coroutineSystem, curtain, audioContainer, std::move(assets));
    _gameStateMachine->Enter<BootstrapState>();
}

}  // namespace game
