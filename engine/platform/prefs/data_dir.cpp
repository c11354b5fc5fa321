/*
 * Chooses the directory for saved data and makes sure it exists. A non-empty flag wins, then an
 * absolute XDG_DATA_HOME, then a path under the home directory. PrefsError is thrown when no home
 * can be found or the directory cannot be created.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/platform/prefs/prefs_store.h"

namespace engine {

namespace {

std::filesystem::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    throw PrefsError("cannot find a place for the saved data: neither HOME nor XDG_DATA_HOME is set; use --data-dir");
}

}  // namespace

std::filesystem::path resolveDataDir(const std::optional<std::string>& flag) {
    std::filesystem::path dir;
    if (flag && !flag->empty()) {
        dir = *flag;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        // A relative XDG_DATA_HOME is invalid and to be ignored.
        dir = std::filesystem::path(xdg) / "ironmarch";
    } else {
        dir = homeDir() / ".local" / "share" / "ironmarch";
    }
    // A directory that exists already is no error here, so later runs pass straight through.
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) throw PrefsError("cannot create the data directory " + dir.string() + ": " + error.message());
    return dir;
}

}  // namespace engine
