#pragma once
// The projectile catalogue: for every projectile type the template of the
// projectile and that of its muzzle flash. Authored as a content record and
// shared; Init builds the lookup by type, on every level load.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/reflect.h"
#include "game/battle/projectiles/projectile_type.h"

namespace game {

class ProjectilesContainer : public engine::Record {
    ENGINE_REFLECTED(ProjectilesContainer)
public:
    struct ProjectileTypePrefabPair {
        ProjectileType Type = ProjectileType::Bullet_0;
        std::shared_ptr<const engine::Prefab> Prefab;         // its root carries one of the projectile kinds
        std::shared_ptr<const engine::Prefab> ShootParticle;  // the muzzle flash; may be none
        static void describe(engine::StructFields<ProjectileTypePrefabPair>& f);
    };

    static void describe(engine::Fields<ProjectilesContainer>& f);

    // Rebuilds the lookup from _projectilePairs. A type listed twice is
    // reported with the file and the entries; the first entry counts.
    void Init();
    // The pair of `type`; null when the catalogue has none (or before Init).
    const ProjectileTypePrefabPair* GetProjectilePair(ProjectileType type) const;
    // The entries as authored, for the content rules.
    const std::vector<ProjectileTypePrefabPair>& GetProjectilePairs() const { return _projectilePairs; }

private:
    std::vector<ProjectileTypePrefabPair> _projectilePairs;
    // Projectiles: the index into _projectilePairs for every type, -1 for none.
    std::array<int, PROJECTILE_TYPE_COUNT> _projectiles = EmptyLookup();

    static constexpr std::array<int, PROJECTILE_TYPE_COUNT> EmptyLookup() {
        std::array<int, PROJECTILE_TYPE_COUNT> lookup{};
        lookup.fill(-1);
        return lookup;
    }
};

}  // namespace game
