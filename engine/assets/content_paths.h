#pragma once
// Where the content folder is, and how paths written in content map into it.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The content folder of this run: the --content option when given, else the
// IRONMARCH_CONTENT_DIR environment variable, else the folder the program was
// built from (when it exists), else "content" next to the executable.
std::filesystem::path contentRoot(const std::optional<std::string>& commandLine = std::nullopt);

// Normalises a path written in content ("templates/soldier.json"). Content
// paths are relative to the content folder and use '/'; an absolute path, a
// backslash or a path that climbs out of the folder throws ContentError at
// `pointer`.
std::string normalizeContentPath(const std::string& path, const std::string& pointer);

}  // namespace engine
