#pragma once
// The start-up component of scene 0. When created it starts the attribution
// client, sets the frame-rate target, creates the persistent curtain (opaque
// at once), keeps itself across scene loads and builds GameSystem; from then
// on it forwards the frame, physics-step and late ticks to the game flow. It
// is the routine runner of every system and level object, so their routines
// survive scene loads. The game is built once per run: a start-up object made
// while another one lives (scene 0 loaded again) stays inert and goes with
// its scene.
#include <memory>

#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "game/core/game_system.h"
#include "game/core/i_coroutine_system.h"

namespace game {

class Curtain;
class UnitsContainer;

class GamePreloader : public engine::Component, public ICoroutineSystem {
    ENGINE_REFLECTED(GamePreloader)
public:
    // The install-attribution service, started once, before anything else.
    class IAttributionClient {
    public:
        virtual ~IAttributionClient() = default;
        virtual void Start() = 0;
    };
    // Desktop builds have no attribution service; this one records the start.
    class DesktopAttributionClient final : public IAttributionClient {
    public:
        void Start() override { ++_startCount; }
        int StartCount() const { return _startCount; }

    private:
        int _startCount = 0;
    };

    static void describe(engine::Fields<GamePreloader>& f);

    engine::RoutineHandle StartCoroutine(engine::Routine routine) override;
    void StopCoroutine(const engine::RoutineHandle& handle) override;

    // Replaces the desktop client; takes effect only before the object enters
    // its scene.
    void SetAttributionClient(std::unique_ptr<IAttributionClient> client);
    IAttributionClient& AttributionClient() const { return *_attributionClient; }
    GameSystem* GetGameSystem() const { return _gameSystem.get(); }
    Curtain* GetCurtain() const;

protected:
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    // Authored. The rocket configuration, the projectile catalogue and the
    // sound container join these with the battle and the sounds.
    std::shared_ptr<UnitsContainer> _unitsContainer;
    std::shared_ptr<const engine::Prefab> _uiRootPrefab;
    std::shared_ptr<const engine::Prefab> _curtainPrefab;

    std::unique_ptr<IAttributionClient> _attributionClient = std::make_unique<DesktopAttributionClient>();
    engine::Handle<Curtain> _curtain;  // the instance made from _curtainPrefab
    std::unique_ptr<GameSystem> _gameSystem;
};

}  // namespace game
