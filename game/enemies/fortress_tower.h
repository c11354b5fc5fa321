#pragma once
// A tower on the fortress: not a battle participant (it has no health and
// cannot be targeted); it carries soldiers that shoot from its top and
// breaks, throwing them off, when the fortress falls.
#include <memory>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "game/enemies/tower_soldiers.h"

namespace game {

class TowerConfig;

class FortressTower : public engine::Component {
    ENGINE_REFLECTED(FortressTower)
public:
    static constexpr std::string_view TOWER_DESTROY_TRIGGER = "DestroyTrigger";

    static void describe(engine::Fields<FortressTower>& f);

    // fortressConfig null: the tower's own config; totalUnits -1: the
    // soldiers of this tower share the shots among themselves alone.
    void Init(const EnemyBuildingCollaborators& collaborators, const TowerConfig* fortressConfig, int totalUnits);
    int GetChildrenUnitsAmount() const { return TowerSoldiers::CountUnder(object()); }
    void Tick() const { _soldiers.Tick(); }
    void LateTick() const { _soldiers.LateTick(); }
    void RequestState(const StateRequest& request) const { _soldiers.Request(request); }
    // Throws the soldiers off and swaps the intact tower for the breaking one.
    void DestroyTower();

private:
    std::shared_ptr<const engine::Prefab> _destroyParticle;
    std::shared_ptr<TowerConfig> _config;
    engine::Handle<engine::Object> _shootingTargetPoint;
    engine::Handle<engine::Object> _towerMesh_FULL;
    engine::Handle<engine::Object> _towerMesh_BREAK;

    TowerSoldiers _soldiers;
};

}  // namespace game
