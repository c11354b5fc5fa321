/*
 * Hands out projectiles from one pool per type and copies the type's template when that pool is
 * empty. CreateProjectile enters the copy in its pool and gives it the pool's address, through
 * which it later returns itself. Projectiles and flashes are made under _holder, and ResetPools
 * replaces the holder and the pools together, so no pool keeps pointers into a discarded holder. A
 * type that fails once is marked in _rejected and yields null until the next Init.
 */
#include "game/battle/projectiles/projectiles_factory.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"

namespace game {

namespace {
// Starting room of a pool: the common shots fly in numbers, the boss and
// ability shots a few at a time.
int DefaultPoolSize(ProjectileType type) { return static_cast<int>(type) < 3 ? 32 : 4; }

// Has to pass before a type is used as an index: _pools and _rejected hold PROJECTILE_TYPE_COUNT
// elements, so -1 or 10 would reach outside them.
bool IsKnown(ProjectileType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) < PROJECTILE_TYPE_COUNT;
}
}  // namespace

ProjectilesFactory::~ProjectilesFactory() {
    // At shutdown the engine may go before the factory, and then there is nothing left to destroy
    // the holder with.
    if (!engine::Engine::exists()) return;
    if (engine::Object* holder = _holder.get()) {
        holder->setActive(false);  // no flight ends into a pool that is gone, even this frame
        engine::Engine::current().destroy(holder);
    }
}

void ProjectilesFactory::Init(std::shared_ptr<const ProjectilesContainer> container, const TargetFinder* targetFinder,
                              ISoundEffects* sounds) {
    _container = std::move(container);
    _targetFinder = targetFinder;
    _sounds = sounds;
    // A new catalogue may have the templates the last one lacked, so each type gets another try.
    _rejected = {};
    ResetPools();
}

void ProjectilesFactory::ResetPools() {
    if (engine::Object* old = _holder.get()) {
        // Switched off before the pools are cleared, since the old projectiles still point at
        // them.
        old->setActive(false);
        engine::Engine::current().destroy(old);
    }
    _pools.clear();
    _pools.reserve(PROJECTILE_TYPE_COUNT);
    for (int type = 0; type < PROJECTILE_TYPE_COUNT; ++type)
        _pools.emplace_back(DefaultPoolSize(static_cast<ProjectileType>(type)));
    _holder = engine::Engine::current().scenes().activeScene().createObject("Projectiles");
}

Projectile* ProjectilesFactory::SpawnProjectile(ProjectileType type, AudioType soundType) {
    if (!IsKnown(type) || _rejected[static_cast<std::size_t>(type)]) return nullptr;
    // The scene the pools lived in is gone (a factory outliving its level):
    // their projectiles went with it.
    if (!_holder.alive()) ResetPools();
    ObjectPool<Projectile>& pool = _pools[static_cast<std::size_t>(type)];
    Projectile* projectile = pool.IsPoolEmpty() ? CreateProjectile(type, pool) : pool.Get();
    if (!projectile) return nullptr;
    // Played only once a projectile is certain, so a type without a template makes no sound.
    if (_sounds) _sounds->PlaySound(soundType, false);
    return projectile;
}

Projectile* ProjectilesFactory::CreateProjectile(ProjectileType type, ObjectPool<Projectile>& pool) {
    const ProjectilesContainer::ProjectileTypePrefabPair* pair =
        _container ? _container->GetProjectilePair(type) : nullptr;
    if (!pair || !pair->Prefab) {
        RejectType(type, "has no projectile template");
        return nullptr;
    }
    std::unique_ptr<engine::Object> copy = engine::copyTree(pair->Prefab->root());
    // Looks on the root alone. If nothing is found, the copy is destroyed with its unique_ptr on
    // return.
    auto* projectile = copy->getComponent<Projectile>();
    if (!projectile) {
        RejectType(type, "has template " + pair->Prefab->path() + " without a projectile kind on its root");
        return nullptr;
    }
    if (!(projectile->FlyingSpeed() > 0.f))
        std::fprintf(stderr, "warning: %s: _flyingSpeed of %s is not positive; its shots land at once\n",
                     pair->Prefab->path().c_str(), ProjectileTypeName(type).c_str());
    // Made inactive: StartFlying activates it.
    copy->setActive(false);
    // Ownership passes to the holder here; the raw projectile pointer stays valid because the
    // object itself does not move.
    _holder->addChild(std::move(copy));
    pool.AddObjectToPool(projectile);
    projectile->Init(_targetFinder, &pool, type, _sounds, &_effects);
    return projectile;
}

// Does not look at _rejected: a type whose projectile cannot be made may still show its flash, and
// a missing flash is not reported.
engine::Object* ProjectilesFactory::SpawnParticle(ProjectileType type, glm::vec3 position, glm::vec3 forward) {
    const ProjectilesContainer::ProjectileTypePrefabPair* pair =
        _container && IsKnown(type) ? _container->GetProjectilePair(type) : nullptr;
    if (!pair || !pair->ShootParticle) return nullptr;
    // A flash may be the first thing asked for after the level's scene went, so it renews the
    // holder by itself.
    if (!_holder.alive()) ResetPools();
    return _effects.Place(*pair->ShootParticle, position, forward, *_holder);
}

void ProjectilesFactory::RejectType(ProjectileType type, const std::string& problem) {
    // SpawnProjectile tests this mark before it tries to create anything, which keeps the warning
    // to one per type and Init.
    _rejected[static_cast<std::size_t>(type)] = true;
    std::fprintf(stderr, "warning: %s: %s %s; its shots are not fired\n", ContainerName(),
                 ProjectileTypeName(type).c_str(), problem.c_str());
}

const char* ProjectilesFactory::ContainerName() const {
    if (!_container) return "no projectile catalogue";
    // The pointer belongs to the record's own string and holds only as long as the container is
    // kept unchanged.
    return _container->sourcePath.empty() ? "the projectile catalogue" : _container->sourcePath.c_str();
}

}  // namespace game
