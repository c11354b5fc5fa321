#pragma once
// The soldiers standing on a tower, as the tower drives them: found among its
// descendants, set up with the tower's tuning, ticked by it, told its state
// requests, and thrown off when it breaks. They are never battle
// participants: nothing targets or hits them, and they fall with the tower.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "game/battle/i_enemy_building.h"

namespace engine {
class Object;
}

namespace game {

class StateRequest;
class TowerConfig;
class UnitController;

class TowerSoldiers {
public:
    // Every active unit controller under `tower`, in hierarchy order, counted
    // afresh on each call.
    static int CountUnder(const engine::Object& tower);

    // Collects the soldiers under `tower` and sets each up on the tower: its
    // shots are shared among `dividingCount` soldiers.
    void Init(const engine::Object& tower, const EnemyBuildingCollaborators& collaborators,
              const TowerConfig* towerConfig, int dividingCount);
    void Tick() const;
    void LateTick() const;
    void Request(const StateRequest& request) const;
    // Every soldier falls off, thrown away from the tower's centre.
    void ThrowOff(glm::vec3 towerPosition) const;

    int Count() const { return static_cast<int>(_childUnits.size()); }

private:
    std::vector<engine::Handle<UnitController>> _childUnits;
};

}  // namespace game
