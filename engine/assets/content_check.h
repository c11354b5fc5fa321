#pragma once
// Checks a whole content folder: the build list, the layer table and every
// .json file below it (scene, template or record, told apart by their top
// key), loading each the way the game would.
#include <filesystem>
#include <vector>

#include "engine/assets/content_issue.h"

namespace engine {

// Every problem found, each once, in file order. Empty: the folder is sound.
std::vector<ContentIssue> checkContent(const std::filesystem::path& root);

}  // namespace engine
