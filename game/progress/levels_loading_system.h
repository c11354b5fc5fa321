#pragma once
// Which level comes next, and loading it. Levels are the build list's scenes
// from index 1 on; index 0 is the start-up scene "Preloader". After the last
// scene of the build the levels cycle from scene 11.
#include <functional>
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/core/i_coroutine_system.h"

namespace engine {
class AsyncSceneLoad;
}

namespace game {

class LevelsLoadingSystem : public ISystem {
public:
    static constexpr int PRELOADER_INDEX = 0;
    static constexpr int FIRST_LEVEL_INDEX = 1;
    static constexpr int CYCLE_START_INDEX = 11;

    // The load routines run on `coroutineRunner`. A runner that is a scene
    // object is held by handle; if it is gone when a load starts, the load
    // runs on the engine's own scheduler instead of never happening.
    explicit LevelsLoadingSystem(ICoroutineSystem& coroutineRunner);

    // The active scene's index + 1, or 11 past the end of the build.
    int GetNextLevelID() const;

    // Asynchronous loads; each returns at once and `callback` runs once, on
    // the main thread, when the new scene's objects exist.
    void StartLoadNextLevel(std::function<void()> callback);
    void LoadLastLevelAsync(std::function<void()> callback);
    void RestartLevel(std::function<void()> callback);

    // Loads "LAST_LEVEL" at once.
    void LoadLastLevel();
    // Loads the scene named "Preloader" at once.
    void LoadPreloader();

private:
    void StartLoad(int levelToLoad, std::function<void()> callback);
    static engine::Routine LoadLevelAsync(int levelToLoad, std::function<void()> callback);

    ICoroutineSystem* _coroutineRunner;
    engine::Handle<engine::Trackable> _runnerObject;  // empty for a runner that is not a scene object
};

}  // namespace game
