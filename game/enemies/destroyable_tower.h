#pragma once
// A free-standing enemy tower between the army and the fortress: a battle
// participant with a health bar and soldiers shooting from its top; when it
// falls it breaks (one of two break animations, turned a random quarter),
// throws its soldiers off, and 3 s later sinks 2 units into the ground and is
// removed.
#include <memory>
#include <string_view>

#include "engine/core/prefab.h"
#include "engine/core/routine.h"
#include "game/enemies/enemy_building.h"
#include "game/enemies/tower_soldiers.h"

namespace game {

class DestroyableTower final : public EnemyBuilding {
    ENGINE_REFLECTED(DestroyableTower)
public:
    static constexpr std::string_view TOWER_DESTROY_TRIGGER = "DestroyTrigger";
    static constexpr std::string_view DESTRUCTION_BLENDING_VALUE = "DestructionAnimationBlending";
    static constexpr float SINK_DELAY = 3.f;
    static constexpr float SINK_DEPTH = 2.f;

    static void describe(engine::Fields<DestroyableTower>& f);

    // IEnemyBuilding: the soldiers each shoot the tower's full TotalDamage.
    void InitForBattle(const EnemyBuildingCollaborators& collaborators) override;

    engine::Transform& GetTransform() override { return AimingPoint(); }
    engine::Transform& GetShootTargetPoint() override { return AimingPoint(); }
    void RequestState(const StateRequest& request) override { _soldiers.Request(request); }
    void Tick() override { _soldiers.Tick(); }
    void LateTick() override { _soldiers.LateTick(); }
    // Sends every soldier straight into its attack.
    void TriggerMovement() override;

    void Kill(glm::vec3 direction) override;
    void DestroyTower();

private:
    engine::Transform& AimingPoint();
    engine::Routine PartsDestroyTimer();

    std::shared_ptr<const engine::Prefab> _destroyParticle;
    engine::Handle<engine::Object> _shootingTargetPoint;
    engine::Handle<engine::Object> _towerMesh_FULL;
    engine::Handle<engine::Object> _towerMesh_BREAK;

    TowerSoldiers _soldiers;
};

}  // namespace game
