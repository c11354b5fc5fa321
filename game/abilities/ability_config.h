#pragma once
// Tuning of the rocket strike, shared by every level: the stock and its
// charge time, the blast, the flight, the touch mask and the templates of
// the marker, the rocket and the explosion.
#include <memory>

#include "engine/core/prefab.h"
#include "engine/core/reflect.h"

namespace game {

class AbilityConfig : public engine::Record {
    ENGINE_REFLECTED(AbilityConfig)
public:
    static void describe(engine::Fields<AbilityConfig>& f);

    int MaxAbilityAmount = 1;
    float FillingDurationInSec = 10.f;
    float Damage = 100.f;
    // Scales the marker and the explosion; the damage reaches 0.7 of it.
    float ActionRadius = 5.f;
    float FlyingDuration = 1.f;
    int MaskRaycaster = 0;
    std::shared_ptr<const engine::Prefab> LandmarkPrefab;
    std::shared_ptr<const engine::Prefab> AbilityPrefab;  // root carries a FlyingRocketMesh
    std::shared_ptr<const engine::Prefab> ExplosionParticle;
};

}  // namespace game
