#pragma once
// The persistent preference store: integers and strings by key.
//
// Owns one SQLite file, DIR/prefs.db, with one table
//     prefs(key TEXT PRIMARY KEY, value)   -- value is an INTEGER or a TEXT
// so a save can be read with the sqlite3 command. Does not own what the keys
// mean (that is the game's business) nor parse the command line (the program
// passes its --data-dir value to resolveDataDir).
//
// Durability: every write is its own transaction, committed with the
// write-ahead log and synchronous=FULL before the call returns, so a process
// killed at any moment leaves the old or the new value, never a torn store.
// WAL is chosen over a rollback journal because a commit costs one fsync of
// the log instead of syncing a journal, the database and the directory.
//
// Failures: a second process (or a second store in this one) on the same
// directory is refused with PrefsError, through an flock on DIR/prefs.lock.
// A prefs.db that is not a valid store is renamed aside with a timestamp
// suffix, a warning names both files, and a fresh store starts; nothing is
// deleted. A write that fails later (disk full) prints an error naming the
// file and the key and returns false; a failed read returns the absent value.
//
// Threading and lifetime: main thread only. The program opens the process-wide
// store once at start-up (openPrefs) and game code reaches it through prefs();
// tests may open their own PrefsStore objects in temporary directories.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// The store cannot be opened at all: the directory is unusable or another
// instance holds it.
class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PrefsStore {
public:
    // Opens DIR/prefs.db, creating DIR and the file when missing.
    explicit PrefsStore(const std::filesystem::path& dataDir);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool hasKey(std::string_view key) const;
    // An absent key, or one holding a string, reads as 0.
    std::int32_t getInt(std::string_view key) const;
    // An absent key, or one holding an integer, reads as "".
    std::string getString(std::string_view key) const;

    // Each returns once the value is on disk; false when the write failed.
    bool setInt(std::string_view key, std::int32_t value);
    bool setString(std::string_view key, std::string_view value);
    bool deleteKey(std::string_view key);

    const std::filesystem::path& file() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Where the saved data lives: `flag` (the --data-dir value) when given and
// non-empty, else $XDG_DATA_HOME/ironmarch, else ~/.local/share/ironmarch.
// The directory is created when missing; PrefsError when that fails.
std::filesystem::path resolveDataDir(const std::optional<std::string>& flag);

// The process-wide store the game code uses.
PrefsStore& openPrefs(const std::filesystem::path& dataDir);
PrefsStore& prefs();
bool prefsOpen();
void closePrefs();

}  // namespace engine
