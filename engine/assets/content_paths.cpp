/*
 * Picks the content folder for a run and turns paths written in content into one canonical form.
 * The second part is purely lexical and never looks at the disk, so a path that passes may still
 * name no existing file. The library uses the result as its cache key.
 */
#include "engine/assets/content_paths.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/reflect.h"

namespace engine {

std::filesystem::path contentRoot(const std::optional<std::string>& commandLine) {
    // An empty option or variable counts as not given.
    if (commandLine && !commandLine->empty()) return *commandLine;
    if (const char* env = std::getenv("IRONMARCH_CONTENT_DIR"); env && *env) return env;
    std::error_code error;
    const std::filesystem::path built = IRONMARCH_DEFAULT_CONTENT_DIR;
    if (std::filesystem::is_directory(built, error)) return built;
    // This link exists on Linux; where it cannot be read, "content" in the current directory is
    // used.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return exe.parent_path() / "content";
    return "content";
}

std::string normalizeContentPath(const std::string& path, const std::string& pointer) {
    if (path.empty()) throw ContentError(pointer, "empty path");
    // Tested on the raw text, because on POSIX a backslash is an ordinary file name character.
    if (path.find('\\') != std::string::npos)
        throw ContentError(pointer, "path \"" + path + "\" uses '\\'; content paths use '/'");
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        throw ContentError(pointer, "absolute path \"" + path + "\"; content paths are relative to the content folder");
    const std::filesystem::path normal = p.lexically_normal();
    const std::string out = normal.generic_string();
    if (out == "." || out.empty()) throw ContentError(pointer, "path \"" + path + "\" names no file");
    // Normalising moves any climb to the front: "a/../b.json" becomes "b.json" and passes,
    // "a/../../b.json" becomes "../b.json" and is refused.
    if (*normal.begin() == "..") throw ContentError(pointer, "path \"" + path + "\" leaves the content folder");
    return out;
}

}  // namespace engine
