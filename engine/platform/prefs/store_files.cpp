/*
 * Guards a data directory with an exclusive lock and renames unusable database files out of the
 * way without overwriting earlier ones. lockDataDir hands its caller an open descriptor that
 * carries the lock. The two set-aside functions pick an unused name first, then move or copy, then
 * sync the directory, and return the new name. Neither takes the lock itself.
 */
#include "engine/platform/prefs/store_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/platform/prefs/prefs_store.h"

namespace engine::store_files {

namespace {

constexpr const char* kLockName = "prefs.lock";
constexpr const char* kCompanionSuffixes[] = {kJournalSuffix, kSharedMemorySuffix, "-journal"};

// Makes renames in the directory durable, since syncing a file does not cover its directory entry.
// Best effort: a failure is not reported.
void syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string timestampSuffix() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// "<database>.corrupt-<time>", with "-N" when a file of that name (or one of
// its companions) exists already.
std::string freeAsideName(const std::filesystem::path& database) {
    const std::string base = database.string() + ".corrupt-" + timestampSuffix();
    // Companions count too, because rename silently replaces an existing target and would destroy
    // an earlier copy's log.
    const auto taken = [](const std::string& name) {
        std::error_code ignored;
        if (std::filesystem::exists(name, ignored)) return true;
        for (const char* suffix : kCompanionSuffixes)
            if (std::filesystem::exists(name + suffix, ignored)) return true;
        return false;
    };
    std::string target = base;
    // The timestamp has one-second resolution, so a second call within the same second finds base
    // taken and tries base-1, then base-2.
    for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}

}  // namespace

// The lock lasts as long as the returned descriptor stays open, so the caller must keep it and
// close it only when done with the directory.
int lockDataDir(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / kLockName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw PrefsError("cannot open the lock file " + path.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because pread and close may overwrite errno.
        const int error = errno;
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        if (error == EWOULDBLOCK) {
            const std::string pid = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : "unknown";
            throw PrefsError("the saved data in " + dir.string() + " is in use by another running instance (pid " +
                             pid + ", lock " + path.string() +
                             "); close it, or start with --data-dir pointing at another directory");
        }
        throw PrefsError("cannot lock " + path.string() + ": " + std::strerror(error));
    }
    // The holder's pid, so the refusal above can name it.
    const std::string pid = std::to_string(::getpid());
    // Only informative: the lock itself is what matters.
    const bool recorded = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
    static_cast<void>(recorded);
    return fd;
}

std::filesystem::path moveAside(const std::filesystem::path& database) {
    const std::string target = freeAsideName(database);
    // Throws on failure, before any companion has moved.
    std::filesystem::rename(database, target);
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = database.string() + suffix;
        std::error_code ignored;
        if (std::filesystem::exists(companion, ignored)) std::filesystem::rename(companion, target + suffix, ignored);
    }
    syncDirectory(database.parent_path());
    return target;
}

std::filesystem::path setJournalAside(const std::filesystem::path& database) {
    const std::string target = freeAsideName(database);
    // Copied before the log moves: if the copy throws, the log is still in its place.
    if (std::filesystem::exists(database)) std::filesystem::copy_file(database, target);
    std::filesystem::rename(database.string() + kJournalSuffix, target + kJournalSuffix);
    std::error_code ignored;
    // This is SQLite's index into the log just moved; SQLite rebuilds it when needed.
    std::filesystem::remove(database.string() + kSharedMemorySuffix, ignored);
    syncDirectory(database.parent_path());
    return target;
}

}  // namespace engine::store_files
