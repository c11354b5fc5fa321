#pragma once
// Checks a whole content folder: the build list, the layer table and every
// .json file below it (scene, template or record, told apart by their top
// key), loading each the way the game would, holding each record and
// component to its class's rules, each scene to the registered scene rules
// and, last, the folder's records to the registered folder rules.
#include <filesystem>
#include <vector>

#include "engine/assets/content_issue.h"

namespace engine {

// Every problem found, each once, in file order (folder rules last). Empty:
// the folder is sound. Errors and warnings both; the game refuses errors.
std::vector<ContentIssue> checkContent(const std::filesystem::path& root);

}  // namespace engine
