#pragma once
// The enemy's main building at the far end of a level: one battle
// participant with a health bar, carrying towers whose soldiers shoot from
// their tops and share the fortress's TotalDamage among them all. When its
// health runs out the whole building collapses at once: the intact body is
// swapped for the collapsing one, every tower breaks and throws off its
// soldiers, two waves of effects burst out, and the fortress leaves the
// battle (which may end it in victory).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/routine.h"
#include "game/enemies/enemy_building.h"

namespace game {

class FortressTower;

class Fortress final : public EnemyBuilding {
    ENGINE_REFLECTED(Fortress)
public:
    static constexpr std::string_view DESTROY_TRIGGER = "DestroyTrigger";
    static constexpr float SECOND_WAVE_DELAY = 0.1f;

    static void describe(engine::Fields<Fortress>& f);

    // IEnemyBuilding: sets up the health and every tower with its soldiers.
    void InitForBattle(const EnemyBuildingCollaborators& collaborators) override;

    engine::Transform& GetTransform() override { return AimingPoint(); }
    engine::Transform& GetShootTargetPoint() override { return AimingPoint(); }
    void RequestState(const StateRequest& request) override;
    void Tick() override;
    void LateTick() override;
    void TriggerMovement() override {}

    void Kill(glm::vec3 direction) override;

    const std::vector<engine::Handle<FortressTower>>& ChildTowers() const { return _childTowers; }

private:
    engine::Transform& AimingPoint();
    engine::Routine SpawnParticles();

    engine::Handle<engine::Object> _particlesPoints;
    std::shared_ptr<const engine::Prefab> _particlePrefab;
    engine::Handle<engine::Object> _fortressFullMesh;
    engine::Handle<engine::Object> _fortressAnimatedMesh;
    engine::Handle<engine::Object> _shootPoint;

    std::vector<engine::Handle<FortressTower>> _childTowers;
};

}  // namespace game
