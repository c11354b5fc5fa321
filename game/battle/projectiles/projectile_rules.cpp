// Content rules of the projectiles: every entry of a projectile catalogue
// has a projectile template, and every unit kind that fires projectiles
// fires one the catalogue offers; otherwise that unit's shots are lost.
#include <set>

#include "engine/assets/content_rules.h"
#include "engine/core/prefab.h"
#include "game/battle/projectiles/projectiles_container.h"
#include "game/battle/unit_config.h"

namespace game {
namespace {

void ProjectilesContainerRules(const ProjectilesContainer& catalogue, engine::RuleReport& report) {
    const auto& pairs = catalogue.GetProjectilePairs();
    for (std::size_t entry = 0; entry < pairs.size(); ++entry)
        if (!pairs[entry].Prefab)
            report.fail("_projectilePairs/" + std::to_string(entry) + "/Prefab",
                        ProjectileTypeName(pairs[entry].Type) + " has no projectile template; its shots are lost");
}

// Against the catalogues of the folder (the game has one); a folder without
// any is a part of the content, checked for its own sake.
void ProjectilesOfUnitKinds(const std::vector<engine::RecordUnderCheck>& records, const engine::IssueSink& report) {
    std::set<ProjectileType> offered;
    std::set<std::string> catalogues;
    for (const auto& seen : records)
        if (const auto* catalogue = dynamic_cast<const ProjectilesContainer*>(seen.record.get())) {
            catalogues.insert(seen.file);
            for (const auto& pair : catalogue->GetProjectilePairs())
                if (pair.Prefab) offered.insert(pair.Type);
        }
    if (catalogues.empty()) return;
    std::string named;
    for (const std::string& file : catalogues) named += (named.empty() ? "" : ", ") + file;
    for (const auto& seen : records) {
        const auto* config = dynamic_cast<const UnitConfig*>(seen.record.get());
        if (!config || !config->HasWeapon || offered.count(config->SpawningProjectile)) continue;
        report({seen.file, seen.pointer + "/SpawningProjectile",
                "the projectile " + ProjectileTypeName(config->SpawningProjectile) +
                    " has no template in the projectile catalogue (" + named + "); such a unit shoots nothing"});
    }
}

}  // namespace

ENGINE_REGISTER_RULES(ProjectilesContainer, ProjectilesContainerRules)
ENGINE_FOLDER_RULE(ProjectilesOfUnitKinds, ProjectilesOfUnitKinds)

}  // namespace game
