#include "game/progress/levels_loading_system.h"

#include <iostream>

#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"

namespace game {

namespace {

// The scene a stored or computed level index really loads: the start-up
// scene is never loaded as a level, and an index the build does not have
// (a save from a longer build) falls back to the first level rather than
// leaving the flow waiting behind the closed curtain.
int PlayableLevel(int requested) {
    if (requested == LevelsLoadingSystem::PRELOADER_INDEX) return LevelsLoadingSystem::FIRST_LEVEL_INDEX;
    const int count = engine::engineRef().scenes().sceneCountInBuild();
    if (requested < 0 || requested >= count) {
        std::cerr << "warning: level " << requested << " is not in the build (" << count << " scenes); loading level "
                  << LevelsLoadingSystem::FIRST_LEVEL_INDEX << " instead\n";
        return LevelsLoadingSystem::FIRST_LEVEL_INDEX;
    }
    return requested;
}

int LastLevel() { return PrefsContainer::GetInt(PrefsContainer::LAST_LEVEL); }

int ActiveLevel() { return engine::engineRef().scenes().activeScene().buildIndex(); }

}  // namespace

LevelsLoadingSystem::LevelsLoadingSystem(ICoroutineSystem& coroutineRunner)
    : _coroutineRunner(&coroutineRunner), _runnerObject(dynamic_cast<engine::Trackable*>(&coroutineRunner)) {}

int LevelsLoadingSystem::GetNextLevelID() const {
    const int next = ActiveLevel() + 1;
    return next < engine::engineRef().scenes().sceneCountInBuild() ? next : CYCLE_START_INDEX;
}

void LevelsLoadingSystem::StartLoadNextLevel(std::function<void()> callback) {
    StartLoad(GetNextLevelID(), std::move(callback));
}

void LevelsLoadingSystem::LoadLastLevelAsync(std::function<void()> callback) {
    StartLoad(LastLevel(), std::move(callback));
}

void LevelsLoadingSystem::RestartLevel(std::function<void()> callback) {
    StartLoad(ActiveLevel(), std::move(callback));
}

void LevelsLoadingSystem::LoadLastLevel() { engine::engineRef().scenes().loadScene(PlayableLevel(LastLevel())); }

void LevelsLoadingSystem::LoadPreloader() {
    engine::SceneManager& scenes = engine::engineRef().scenes();
    if (scenes.buildIndexOf("Preloader") < 0) {
        std::cerr << "warning: the build has no scene named \"Preloader\"; loading scene " << PRELOADER_INDEX
                  << " instead\n";
        scenes.loadScene(PRELOADER_INDEX);
        return;
    }
    scenes.loadScene("Preloader");
}

void LevelsLoadingSystem::StartLoad(int levelToLoad, std::function<void()> callback) {
    engine::Routine routine = LoadLevelAsync(levelToLoad, std::move(callback));
    const bool runnerIsSceneObject = !(_runnerObject == engine::Handle<engine::Trackable>());
    if (runnerIsSceneObject && !_runnerObject.alive()) {
        std::cerr << "warning: the routine runner of the level loading is gone; the load runs on its own\n";
        engine::engineRef().routines().start(nullptr, std::move(routine));
        return;
    }
    _coroutineRunner->StartCoroutine(std::move(routine));
}

engine::Routine LevelsLoadingSystem::LoadLevelAsync(int levelToLoad, std::function<void()> callback) {
    const std::shared_ptr<engine::AsyncSceneLoad> load =
        engine::engineRef().scenes().loadSceneAsync(PlayableLevel(levelToLoad));
    // The load's completion calls back, once, even if this routine's runner
    // goes away with the scene being replaced.
    load->completed.subscribe(std::move(callback));
    while (load->progress() <= 0.99f) co_await engine::wait::nextFrame();
}

}  // namespace game
