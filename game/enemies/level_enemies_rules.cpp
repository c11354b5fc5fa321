// Content rules of a level's enemy side. A level's battle is fought against
// the active direct children of its object tagged "EnemiesContainer": a
// level without any is refused, since its battle could never be won or lost
// as meant. A level without a fortress, a fortress without towers and a tower
// without soldiers still play (the battle ends when the enemies present are
// gone), so they are warnings.
#include <string>
#include <vector>

#include "engine/assets/content_rules.h"
#include "game/battle/active_under.h"
#include "game/battle/battle_controller_system.h"
#include "game/battle/i_enemy_building.h"
#include "game/battle/unit_controller.h"
#include "game/enemies/destroyable_tower.h"
#include "game/enemies/fortress.h"
#include "game/enemies/fortress_tower.h"

namespace game {
namespace {

const engine::Object* FindTagged(const std::vector<std::unique_ptr<engine::Object>>& objects, const std::string& tag) {
    for (const auto& object : objects) {
        if (object->tag() == tag) return object.get();
        if (const engine::Object* found = FindTagged(object->children(), tag)) return found;
    }
    return nullptr;
}

bool IsParticipant(const engine::Object& object) {
    return object.getComponent<UnitController>() || object.getComponent<IEnemyBuilding>();
}

void LevelEnemiesRule(const engine::SceneUnderCheck& scene, const engine::IssueSink& report) {
    // Scene 0 is the start-up scene; the levels follow it.
    if (!scene.buildIndex || *scene.buildIndex < 1) return;
    const std::string tag = BattleControllerSystem::ENEMIES_CONTAINER_TAG;
    const engine::Object* container = FindTagged(scene.roots, tag);
    if (!container) {
        report({scene.file, "",
                "a level needs an object tagged \"" + tag +
                    "\" whose active children are its enemies; this one has none, so its battle has no one to fight"});
        return;
    }
    auto warn = [&](const std::string& message) { report({scene.file, "", message, engine::IssueSeverity::Warning}); };
    auto soldierless = [&](const engine::Object& tower) {
        if (ActiveUnder<UnitController>(tower).empty())
            warn("tower \"" + tower.path() + "\" has no active soldiers; it never shoots");
    };
    int participants = 0;
    bool fortress = false;
    for (const auto& child : container->children()) {
        if (!child->activeSelf() || !IsParticipant(*child)) continue;
        ++participants;
        if (child->getComponent<DestroyableTower>()) soldierless(*child);
        if (!child->getComponent<Fortress>()) continue;
        fortress = true;
        const std::vector<const FortressTower*> towers = ActiveUnder<FortressTower>(*child);
        if (towers.empty())
            warn("fortress \"" + child->path() + "\" has no active FortressTower; no one shoots from it");
        for (const FortressTower* tower : towers) soldierless(tower->object());
    }
    if (participants == 0) {
        report({scene.file, "",
                "\"" + container->path() +
                    "\" holds no active enemy (a soldier, a tower, a fortress or a boss); the level's battle has no "
                    "one to fight"});
        return;
    }
    if (!fortress) warn("the level has no Fortress among the enemies of \"" + container->path() + "\"");
}

}  // namespace

ENGINE_SCENE_RULE(LevelEnemiesRule, LevelEnemiesRule)

}  // namespace game
