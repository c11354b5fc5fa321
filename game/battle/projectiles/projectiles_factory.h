#pragma once
// Makes and reuses the level's projectiles: one pool per projectile type,
// filled on demand from the catalogue's templates, and their effects (the
// muzzle flashes and the rockets' blasts), reused once played out.
// Everything it makes lives under one object of the scene that was active
// at Init (the level), so it goes with the level; one factory per level.
#include <array>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/battle/projectiles/effect_pool.h"
#include "game/battle/projectiles/object_pool.h"
#include "game/battle/projectiles/projectile.h"
#include "game/battle/projectiles/projectiles_container.h"
#include "game/types/audio_type.h"
#include "game/types/i_sound_effects.h"

namespace game {

class TargetFinder;

class ProjectilesFactory {
public:
    ProjectilesFactory() = default;
    ProjectilesFactory(const ProjectilesFactory&) = delete;
    ProjectilesFactory& operator=(const ProjectilesFactory&) = delete;
    // The projectiles still about go too: their pools go with the factory.
    ~ProjectilesFactory();

    // Once per level, right after the level's TargetFinder is made; the
    // container's Init has run. `sounds` may be null: shots are silent.
    void Init(std::shared_ptr<const ProjectilesContainer> container, const TargetFinder* targetFinder,
              ISoundEffects* sounds);

    // An inactive projectile of `type`, reused from its pool or newly made,
    // and the shot sound; the caller places it and calls StartFlying. Null,
    // with one warning per type, when the catalogue has no usable template.
    Projectile* SpawnProjectile(ProjectileType type, AudioType soundType);
    // The muzzle flash of `type` at `position` facing `forward`, playing
    // from its start. Null when the type has none.
    engine::Object* SpawnParticle(ProjectileType type, glm::vec3 position, glm::vec3 forward);
    // The level's sound effects, as given to Init; may be null.
    ISoundEffects* Sounds() const { return _sounds; }

private:
    // Empty pools, under a new holder object in the active scene.
    void ResetPools();
    Projectile* CreateProjectile(ProjectileType type, ObjectPool<Projectile>& pool);
    // Reports once why `type` cannot be spawned, and stops trying it.
    void RejectType(ProjectileType type, const std::string& problem);
    const char* ContainerName() const;

    std::shared_ptr<const ProjectilesContainer> _container;
    const TargetFinder* _targetFinder = nullptr;
    ISoundEffects* _sounds = nullptr;
    // _pools_map: the pool of every type, indexed by type; never resized
    // while projectiles point at their pools.
    std::vector<ObjectPool<Projectile>> _pools;
    engine::Handle<engine::Object> _holder;  // parent of everything made here
    std::array<bool, PROJECTILE_TYPE_COUNT> _rejected{};
    EffectPool _effects;
};

}  // namespace game
