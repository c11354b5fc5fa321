/*
 * Picks the level's tutorial from the components found in the scenes and starts it if it applies.
 */
#include "game/tutorials/level_tutorial_loading.h"

#include <cstdio>
#include <vector>

#include "engine/core/engine.h"

namespace game {

TutorialBase* LoadLevelTutorial(const TutorialBase::Collaborators& collaborators) {
    const std::vector<TutorialBase*> placed = engine::Engine::current().scenes().findObjectsOfType<TutorialBase>();
    if (placed.empty()) return nullptr;
    TutorialBase* tutorial = placed.front();
    for (std::size_t i = 1; i < placed.size(); ++i)
        std::fprintf(stderr, "warning: %s: a second tutorial in the level; only %s (%s) runs\n",
                     placed[i]->object().path().c_str(), tutorial->object().path().c_str(),
                     tutorial->typeInfo().name.c_str());
    // Only the first one found is considered: if it belongs to another scene or was passed, the
    // rest are not tried. Load comes last because it starts the tutorial.
    if (!tutorial->IsSceneConsistent() || tutorial->IsTutorialPassed()) return nullptr;
    return tutorial->Load(collaborators) ? tutorial : nullptr;
}

}  // namespace game
