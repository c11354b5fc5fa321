#include "game/flow/scene_reloader.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/flow/game_preloader.h"
#include "game/progress/levels_loading_system.h"
#include "game/progress/prefs_container.h"

namespace game {

ENGINE_REGISTER(SceneReloader)

SceneReloader::SceneReloader() = default;
SceneReloader::~SceneReloader() = default;

void SceneReloader::describe(engine::Fields<SceneReloader>& f) { f.base<engine::Component>(); }

void SceneReloader::start() {
    // A program without a preference store (a tool looking at the scene) has
    // no current level to record and no game to start.
    if (!engine::prefsOpen()) return;
    _levelsLoadingSystem = std::make_unique<LevelsLoadingSystem>(*this);
    engine::PrefsStore& store = engine::prefs();
    if (PrefsContainer::GetInt(PrefsContainer::DONT_SET_THIS_LEVEL) == 1) {
        store.setInt(PrefsContainer::DONT_SET_THIS_LEVEL, 0);
        _levelsLoadingSystem->LoadPreloader();
        return;
    }
    if (engine::Engine::current().scenes().findObjectOfType<GamePreloader>()) return;
    // This scene's own index: the level that was opened.
    store.setInt(PrefsContainer::LAST_LEVEL, object().scene()->buildIndex());
    _levelsLoadingSystem->LoadPreloader();
}

}  // namespace game
