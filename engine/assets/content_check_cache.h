#pragma once
// The content check's verdict kept between runs, so a start with the same
// content and the same program skips checking every file of the folder.
//
// The verdict is stored with a fingerprint of the folder (the path and bytes
// of every .json file below it) and the name of the checker that made it
// (the caller's, naming its build: another build may hold other rules). A
// stored verdict is used only when both match; otherwise the folder is
// checked and the new verdict stored. A cache file that cannot be read as
// one, or that was made for other content or by another checker, is
// discarded with a warning on stderr naming it. Writing is best effort: a
// cache that cannot be written only costs the next start its check. Safe off
// the main thread: it touches nothing but the two paths.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/content_issue.h"

namespace engine {

// What checkContent(root) finds, taken from `cacheFile` when it holds the
// verdict for this folder and `checker`.
std::vector<ContentIssue> checkContentCached(const std::filesystem::path& root, const std::filesystem::path& cacheFile,
                                             const std::string& checker);

}  // namespace engine
