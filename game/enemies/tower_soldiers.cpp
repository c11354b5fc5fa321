/*
 * Keeps handles to the unit controllers found under a tower and passes the tower's calls on to
 * them. Init must run first; before it the list is empty and the other calls do nothing. A soldier
 * that has since been destroyed is skipped, though it still counts in Count().
 */
#include "game/enemies/tower_soldiers.h"

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "game/battle/states/enemy_on_tower_death_state.h"
#include "game/battle/unit_controller.h"

namespace game {

// Uses the same search as Init, so a total added up from it matches the soldiers collected if the
// hierarchy has not changed in between.
int TowerSoldiers::CountUnder(const engine::Object& tower) {
    return static_cast<int>(tower.getComponentsInChildren<UnitController>().size());
}

void TowerSoldiers::Init(const engine::Object& tower, const EnemyBuildingCollaborators& collaborators,
                         const TowerConfig* towerConfig, int dividingCount) {
    _childUnits.clear();
    for (UnitController* unit : tower.getComponentsInChildren<UnitController>()) {
        _childUnits.emplace_back(unit);
        unit->Init(collaborators.targetFinder, collaborators.coroutineSystem, collaborators.projectilesFactory,
                   collaborators.battleController, collaborators.uiRoot, collaborators.vibrationSystem,
                   /*isOnTower=*/true, UnitType::Soldier, /*grade=*/-1, towerConfig, dividingCount);
    }
}

void TowerSoldiers::Tick() const {
    for (const auto& handle : _childUnits)
        if (UnitController* unit = handle.get()) unit->Tick();
}

void TowerSoldiers::LateTick() const {
    for (const auto& handle : _childUnits)
        if (UnitController* unit = handle.get()) unit->LateTick();
}

void TowerSoldiers::Request(const StateRequest& request) const {
    for (const auto& handle : _childUnits)
        if (UnitController* unit = handle.get()) unit->RequestState(request);
}

// The list is left as it is, so later ticks still reach the soldiers while they fall.
void TowerSoldiers::ThrowOff(glm::vec3 towerPosition) const {
    for (const auto& handle : _childUnits) {
        UnitController* unit = handle.get();
        if (!unit) continue;
        const glm::vec3 offset = unit->transform().position() - towerPosition;
        const float length = glm::length(offset);
        // Passes a direction of length 1: an offset of (3, 4, 0) has length 5 and becomes (0.6,
        // 0.8, 0). A soldier standing right at the tower's position gets a zero vector, as
        // dividing by its length would give invalid numbers.
        unit->EnterToState<EnemyOnTowerDeathState>(length > 1e-5f ? offset / length : glm::vec3(0.f));
    }
}

}  // namespace game
