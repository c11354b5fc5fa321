/*
 * Holds the state both kinds of building share: the config, the health container, the dead flag
 * and the battle collaborators. A derived building calls InitHealth from its InitForBattle; until
 * then hits have no effect, as both the battle and the health container are null.
 */
#include "game/enemies/enemy_building.h"

#include "engine/core/reflect_codecs.h"
#include "game/battle/battle_controller_system.h"
#include "game/battle/battle_warning.h"
#include "game/battle/world_health_bar.h"
#include "game/camera/camera_movement.h"
#include "game/enemies/destroyable_tower.h"
#include "game/enemies/fortress.h"

namespace game {

template <class TBuilding>
void EnemyBuilding::DescribeBuildingFields(engine::Fields<TBuilding>& f) {
    f.add("_config", &EnemyBuilding::_config, "health of the building and tuning of the soldiers on it")
        .add("_worldHealthBar", &EnemyBuilding::_worldHealthBar, "the health bar floating over the building");
}
// The template body is in this source file, so a new kind of building needs its own instantiation
// here or it will not link.
template void EnemyBuilding::DescribeBuildingFields(engine::Fields<Fortress>& f);
template void EnemyBuilding::DescribeBuildingFields(engine::Fields<DestroyableTower>& f);

void EnemyBuilding::InitHealth(const EnemyBuildingCollaborators& collaborators) {
    _battleController = collaborators.battleController;
    _cameraMovement = collaborators.cameraMovement;
    _sounds = collaborators.sounds;
    WorldHealthBar* bar = _worldHealthBar.get();
    if (bar) bar->Init(collaborators.cameraMovement ? collaborators.cameraMovement->Camera() : nullptr);
    _healthContainer = std::make_unique<HealthWithHealthbar>(*this, Config(), bar);
}

const TowerConfig& EnemyBuilding::Config() const {
    if (_config) return *_config;
    // Static, so the reference returned here and the pointer from GetTowerConfig stay valid after
    // the call.
    static const TowerConfig fallback;
    WarnOnce(object().path() + ": no _config (a TowerConfig); the building uses the default health " +
             std::to_string(static_cast<int>(fallback.HP)));
    return fallback;
}

CameraMovement* EnemyBuilding::Camera() const { return _cameraMovement.get(); }

void EnemyBuilding::GetDamage(float damage, glm::vec3 directionFrom, bool) {
    // The report drops the fraction while the health takes the full value: a hit of 12.9 is
    // reported as 12. Reporting first counts the hit before its effect on the health.
    if (_battleController) _battleController->DetectDamageOnEmemy(static_cast<int>(damage));
    if (_healthContainer) _healthContainer->TakeDamage(damage, directionFrom);
}

}  // namespace game
