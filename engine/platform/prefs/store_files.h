#pragma once
// Internal to the preference store: the lock beside prefs.db and the moving
// aside of files that cannot be used, so that nothing is ever deleted.
#include <filesystem>

namespace engine::store_files {

// The files SQLite keeps beside the database.
inline constexpr const char* kJournalSuffix = "-wal";
inline constexpr const char* kSharedMemorySuffix = "-shm";

// Holds an exclusive flock on DIR/prefs.lock until the returned descriptor is
// closed; the kernel drops it when the process dies. PrefsError when another
// process (or store) holds it, naming that process.
int lockDataDir(const std::filesystem::path& dir);

// Renames `database` and its companions to "<database>.corrupt-<time>" (with
// a counter when that exists already) and returns the database's new path.
std::filesystem::path moveAside(const std::filesystem::path& database);

// Keeps the pair as found while the database stays in use: copies `database`
// (when there is one) to "<database>.corrupt-<time>", renames its journal beside that copy
// ("...-wal") and drops the shared-memory index, which SQLite rebuilds.
// Returns the copy's path; throws std::filesystem::filesystem_error.
std::filesystem::path setJournalAside(const std::filesystem::path& database);

}  // namespace engine::store_files
