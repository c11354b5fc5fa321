#pragma once
// The authored catalogues and templates the start-up object hands down to
// every level: the unit catalogue, the projectile catalogue, the rocket
// strike's tuning and the interface-root template. Any may be missing (a
// content mistake, reported at start-up); the level then goes without it.
#include <memory>

#include "engine/core/prefab.h"

namespace game {

class AbilityConfig;
class ProjectilesContainer;
class UnitsContainer;

struct GameAssets {
    std::shared_ptr<const UnitsContainer> unitsContainer;
    std::shared_ptr<ProjectilesContainer> projectilesContainer;
    std::shared_ptr<const AbilityConfig> abilityConfig;
    std::shared_ptr<const engine::Prefab> uiRootPrefab;
};

}  // namespace game
