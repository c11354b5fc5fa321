/*
 * Keeps the process-wide rule lists in a function-local static, built on first use, so static
 * initialisers in any file can register; the add methods return true to initialise the macros'
 * constants.
 */
#include "engine/assets/content_rules.h"

namespace engine {

ContentRules& ContentRules::instance() {
    static ContentRules rules;
    return rules;
}

bool ContentRules::addSceneRule(SceneRule rule) {
    sceneRules_.push_back(std::move(rule));
    return true;
}

bool ContentRules::addFolderRule(FolderRule rule) {
    folderRules_.push_back(std::move(rule));
    return true;
}

}  // namespace engine
