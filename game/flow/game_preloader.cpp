/*
 * Builds the game from the authored templates and then feeds it the engine's ticks. Everything
 * happens in awake, in a strict order: sound and curtain first, then this object is kept across
 * loads, and GameSystem comes last because constructing it already starts the first level. A
 * missing asset is reported and the start-up carries on without it. The ticks do nothing while no
 * GameSystem exists.
 */
#include "game/flow/game_preloader.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "game/abilities/ability_config.h"
#include "game/battle/projectiles/projectiles_container.h"
#include "game/core/game_assert.h"
#include "game/feedback/audio_container.h"
#include "game/types/units_container.h"
#include "game/ui/curtain.h"

namespace game {
namespace {
constexpr int TARGET_FRAME_RATE = 60;
// The start-up object that built the game; the systems exist once per run.
engine::Handle<GamePreloader> g_running;
}  // namespace

void GamePreloader::describe(engine::Fields<GamePreloader>& f) {
    f.add("_unitsContainer", &GamePreloader::_unitsContainer, "the unit catalogue")
        .add("_projectilesContainer", &GamePreloader::_projectilesContainer, "the projectile templates")
        .add("_abilityConfig", &GamePreloader::_abilityConfig, "the rocket strike's tuning and templates")
        .add("_uiRootPrefab", &GamePreloader::_uiRootPrefab, "the interface root with all panels, made per level")
        .add("_curtainPrefab", &GamePreloader::_curtainPrefab, "the loading curtain, made once and kept")
        .add("_audioContainer", &GamePreloader::_audioContainer, "the sound container, made once and kept");
}

void GamePreloader::awake() {
    // A second start-up object leaves before making anything, so its _gameSystem stays null and
    // its three tick methods do nothing. Going on would register a second set of systems and start
    // another load.
    if (GamePreloader* running = g_running.get(); running && running != this) return;
    g_running = this;
    engine::engineTime().setTargetFrameRate(TARGET_FRAME_RATE);
    engine::Engine& engine = engine::Engine::current();
    // The sound container.
    if (_audioContainer) {
        engine::Object* made = engine.instantiate(_audioContainer->root());
        engine.scenes().dontDestroyOnLoad(*made);
        _audio = made->getComponentInChildren<AudioContainer>(true);
    }
    // Tests the found component and not the template, so one message covers both a missing
    // template and one that holds no AudioContainer.
    if (!_audio)
        std::fprintf(stderr, "error: %s: _audioContainer gives no AudioContainer; the game plays silent\n",
                     object().path().c_str());
    // The curtain, opaque from the first frame.
    if (_curtainPrefab) {
        engine::Object* made = engine.instantiate(_curtainPrefab->root());
        engine.scenes().dontDestroyOnLoad(*made);
        _curtain = made->getComponentInChildren<Curtain>(true);
    }
    // Covers the screen before GameSystem is built below, since that begins loading. The curtain
    // stays until ArmyManagementState opens it.
    if (Curtain* curtain = _curtain.get()) curtain->SetActiveCurtainInstantly(true);
    else
        std::fprintf(stderr, "error: %s: _curtainPrefab gives no Curtain; levels load uncovered\n",
                     object().path().c_str());
    GAME_CHECK(!object().parent(),
               "GamePreloader on " + object().path() + " must sit on a root object to survive scene loads");
    engine.scenes().dontDestroyOnLoad(object());
    // The three catalogue checks only report. The null pointers are still handed down, and later
    // code copes: without an ability config, for instance, InitRocketAbility returns null.
    if (!_unitsContainer)
        std::fprintf(stderr, "error: %s: no _unitsContainer; no squad can be made\n", object().path().c_str());
    if (!_projectilesContainer)
        std::fprintf(stderr, "error: %s: no _projectilesContainer; no shot can be fired\n", object().path().c_str());
    if (!_abilityConfig)
        std::fprintf(stderr, "error: %s: no _abilityConfig; the battles have no rocket strike\n",
                     object().path().c_str());
    // This object is passed as the routine runner and is held by reference further down, so it has
    // to outlive the systems that use it. The assets are shared pointers, so the game shares
    // ownership of them with this component.
    _gameSystem =
        std::make_unique<GameSystem>(*this, _curtain, _audio.get(),
                                     GameAssets{_unitsContainer, _projectilesContainer, _abilityConfig, _uiRootPrefab});
}

void GamePreloader::update() {
    if (_gameSystem) _gameSystem->GameUpdate();
}

void GamePreloader::fixedUpdate() {
    if (_gameSystem) _gameSystem->GameFixedUpdate();
}

void GamePreloader::lateUpdate() {
    if (_gameSystem) _gameSystem->GameLateUpdate();
}

Curtain* GamePreloader::GetCurtain() const { return _curtain.get(); }

ENGINE_REGISTER(GamePreloader)

}  // namespace game
