#pragma once
// The start-up component of scene 0. When created it sets the frame-rate
// target, creates the persistent sound container and curtain (the curtain
// opaque at once), keeps itself
// across scene loads and builds GameSystem; from then on it forwards the frame, physics-step and late ticks to the game flow. It
// is the routine runner of every system and level object, so their routines
// survive scene loads. The game is built once per run: a start-up object made
// while another one lives (scene 0 loaded again) stays inert and goes with
// its scene.
#include <memory>

#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "game/core/routine_runner.h"
#include "game/flow/game_system.h"

namespace game {

class AbilityConfig;
class AudioContainer;
class Curtain;
class ProjectilesContainer;
class UnitsContainer;

class GamePreloader : public RoutineRunner {
    ENGINE_REFLECTED(GamePreloader)
public:
    static void describe(engine::Fields<GamePreloader>& f);


    GameSystem* GetGameSystem() const { return _gameSystem.get(); }
    Curtain* GetCurtain() const;

protected:
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    // Authored.
    std::shared_ptr<UnitsContainer> _unitsContainer;
    std::shared_ptr<ProjectilesContainer> _projectilesContainer;
    std::shared_ptr<AbilityConfig> _abilityConfig;
    std::shared_ptr<const engine::Prefab> _uiRootPrefab;
    std::shared_ptr<const engine::Prefab> _curtainPrefab;
    std::shared_ptr<const engine::Prefab> _audioContainer;

    engine::Handle<Curtain> _curtain;       // the instance made from _curtainPrefab
    engine::Handle<AudioContainer> _audio;  // the instance made from _audioContainer
    std::unique_ptr<GameSystem> _gameSystem;
};

}  // namespace game
