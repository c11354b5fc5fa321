/*
 * Turns the authored list of pairs into an array indexed by type number, so that GetProjectilePair
 * needs no search. Init stores positions in the list, not pointers, and has to run again whenever
 * the list changes. Until it has run, each slot is -1 and lookups return null.
 */
#include "game/battle/projectiles/projectiles_container.h"

#include <cstdio>
#include <string>

#include "engine/core/reflect_codecs.h"

namespace game {

void ProjectilesContainer::ProjectileTypePrefabPair::describe(engine::StructFields<ProjectileTypePrefabPair>& f) {
    f.add("Type", &ProjectileTypePrefabPair::Type, "projectile type")
        .add("Prefab", &ProjectileTypePrefabPair::Prefab,
             "template whose root carries a projectile kind (bullet or one of the rockets)")
        .add("ShootParticle", &ProjectileTypePrefabPair::ShootParticle,
             "template of the muzzle flash; it removes itself");
}

void ProjectilesContainer::describe(engine::Fields<ProjectilesContainer>& f) {
    f.add("_projectilePairs", &ProjectilesContainer::_projectilePairs, "one entry per projectile type");
}

void ProjectilesContainer::Init() {
    // Cleared first, so that a repeated Init does not take its own earlier entries for duplicates.
    _projectiles = EmptyLookup();
    for (std::size_t entry = 0; entry < _projectilePairs.size(); ++entry) {
        const ProjectileType type = _projectilePairs[entry].Type;
        const auto index = static_cast<std::size_t>(type);
        // A negative type turns into a huge unsigned index, so this one comparison rejects both
        // ends.
        if (index >= _projectiles.size()) continue;  // the loader only reads known type names
        // With SnowBall (9) at entries 2 and 5, slot 9 keeps 2 and entry 5 is reported.
        if (int& slot = _projectiles[index]; slot < 0) {
            slot = static_cast<int>(entry);
        } else {
            std::fprintf(stderr,
                         "error: %s:/_projectilePairs/%zu: %s is already listed at entry %d; the first entry is used\n",
                         sourcePath.empty() ? "the projectile catalogue" : sourcePath.c_str(), entry,
                         ProjectileTypeName(type).c_str(), slot);
        }
    }
}

const ProjectilesContainer::ProjectileTypePrefabPair* ProjectilesContainer::GetProjectilePair(
    ProjectileType type) const {
    const auto index = static_cast<std::size_t>(type);
    if (index >= _projectiles.size() || _projectiles[index] < 0) return nullptr;
    const auto entry = static_cast<std::size_t>(_projectiles[index]);
    // Checked against the current list, which may be shorter than at the last Init.
    return entry < _projectilePairs.size() ? &_projectilePairs[entry] : nullptr;
}

ENGINE_REGISTER(ProjectilesContainer)

}  // namespace game
