#pragma once
// Reading content JSON: nlohmann's parser with duplicate keys reported (its
// DOM parser silently keeps the last one), broken JSON reported with line
// and column, and documents nesting deeper than kMaxJsonDepth refused (the
// code that walks a document recurses). Pure functions of their input: safe
// on the scene loader thread.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/content_issue.h"
#include "engine/core/reflect.h"

namespace engine {

inline constexpr std::size_t kMaxJsonDepth = 1024;

struct ParsedJson {
    std::string file;  // as named in content, for messages
    Json value;
    std::vector<ContentIssue> issues;  // duplicate keys, or why the text is no JSON
    bool ok = false;                   // false: the text is no JSON; `value` is null
};

// Parses `text`; of a duplicated key the first value is kept.
ParsedJson parseJson(const std::string& text, const std::string& file);
// Reads and parses `root / file`; nullopt when the file cannot be opened.
std::optional<ParsedJson> readJsonFile(const std::filesystem::path& root, const std::string& file);

}  // namespace engine
