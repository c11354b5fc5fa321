#pragma once
// The persistent preference store: integers and texts by key.
//
// Owns one SQLite file, DIR/prefs.db, with the table
//     prefs(key TEXT PRIMARY KEY, value)   -- value is an INTEGER or a TEXT
// so a save can be read with the sqlite3 command, and a one-row table
//     store_identity(id, commits)
// that ties the write-ahead log beside the file to this store (see "At open").
// Does not own what the keys mean (that is the game's business) nor parse the
// command line (the program passes its --data-dir value to resolveDataDir).
//
// Durability: a write outside a transaction is its own transaction. A
// transaction() groups the writes of one player action so that they are saved
// whole or not at all. A commit returns once it is on disk (write-ahead log,
// synchronous=FULL), so a process killed at any moment leaves the state
// before or after the commit, never a part of it. WAL is chosen over a
// rollback journal because a commit costs one fsync of the log instead of
// syncing a journal, the database and the directory.
//
// Reading: one rule for every saved value. A value the game can use is
// returned. A value it cannot use (a text, blob, real or NULL under an integer
// key, an integer outside the key's range, anything but a text under a text
// key) is reported once on stderr naming the key, kept under "<key>.corrupt"
// (or "<key>.corrupt-2", -3, ... when an earlier, different copy is there)
// and removed from the key, and the key's default is returned. A text holding
// a plain decimal integer ("122500", "-7": digits with an optional minus sign,
// nothing else) under an integer key is no loss: it is read as that integer,
// with one warning, and stored back as an integer. While saving fails an
// unusable value cannot be moved: it stays under its key, reported, and the
// default is returned. Absent keys read as their default without a word. WarningSummary (below) condenses many warnings of
// one kind, for readers of large saved texts.
//
// Failures: once open, the store never throws. A write that fails (disk
// full, read-only file, a foreign table shape) prints an error naming the
// file and the key, leaves the stored value unchanged and returns false; in a
// transaction it fails the whole transaction. What the failed write or the
// failed committed transaction wrote is not forgotten: reads return it, and
// the next transaction (or write of its own) saves it first, so the first
// save that works again holds the whole state. A transaction left without
// commit() is forgotten whether it failed or not. savingFailed() then holds until
// a write or commit succeeds again; savingStopped is raised once when saving
// starts failing and savingResumed once when it works again. The game tells
// the player once per streak, in these words (kSavingFailedMessage):
//     Your progress cannot be saved right now. You can keep playing; the game
//     will save again as soon as it can.
// A read that fails prints an error and returns the key's default.
//
// At open: a second process (or a second store in this one) on the same
// directory is refused with PrefsError, through an flock on DIR/prefs.lock.
// A prefs.db that is not a valid store is renamed aside with a timestamp
// suffix ("prefs.db.corrupt-<time>", companions alike), a warning names both
// files, and a fresh store starts; nothing is deleted. A write-ahead log
// prefs.db-wal that does not belong to prefs.db (another store's or another
// database's, one older than the file, or one whose header is unreadable)
// would silently replace or mix the saved data: it is moved to
// "prefs.db.corrupt-<time>-wal" beside a copy of prefs.db as found
// ("prefs.db.corrupt-<time>"), a warning names the files, and play goes on
// from prefs.db as it was last saved in full. When such a file cannot be set
// aside, the store refuses to open (PrefsError) rather than lose it.
//
// Threading and lifetime: main thread only. The program opens the process-wide
// store once at start-up (openPrefs) and game code reaches it through prefs();
// tests may open their own PrefsStore objects in temporary directories. A
// Transaction must end (commit or scope exit) before its store is closed, and
// nested transactions end innermost first.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/platform/prefs/warning_summary.h"

namespace engine {

// The store cannot be opened at all: the directory is unusable or another
// instance holds it.
class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What an integer key accepts and what it reads as when absent or unusable.
struct IntRule {
    std::int32_t fallback = 0;
    std::int32_t min = std::numeric_limits<std::int32_t>::min();
    std::int32_t max = std::numeric_limits<std::int32_t>::max();
};

class PrefsStore {
public:
    // The words the game shows the player when savingStopped is raised.
    static constexpr const char* kSavingFailedMessage =
        "Your progress cannot be saved right now. You can keep playing; the game will save again as soon as it can.";

    // Opens DIR/prefs.db, creating DIR and the file when missing.
    explicit PrefsStore(const std::filesystem::path& dataDir);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Writes made until commit() are saved whole or not at all: a scope left
    // without commit() rolls them back. Inside another transaction it is a
    // part of that one: its commit() saves nothing yet, its rollback undoes
    // only its own writes, and the outermost commit() saves everything.
    class Transaction {
    public:
        Transaction(Transaction&& other) noexcept;
        Transaction& operator=(Transaction&&) = delete;
        ~Transaction();
        // True once the writes are on disk (inner: part of the outer
        // transaction); false when a write in it or the commit failed, and
        // then nothing of the outermost transaction is saved.
        bool commit();

    private:
        friend class PrefsStore;
        Transaction(PrefsStore& store, int depth);
        // Commits (`keep`) or rolls back; true when the writes were kept.
        bool end(bool keep);
        PrefsStore* store_;
        int depth_;  // 1: outermost
    };
    Transaction transaction();

    bool hasKey(std::string_view key);
    // Typed reads under the rule above.
    std::int32_t getInt(std::string_view key, const IntRule& rule = {});
    std::string getString(std::string_view key, std::string_view fallback = {});

    // Each returns once the value is on disk (in a transaction: once it is
    // part of it); false when the write failed.
    bool setInt(std::string_view key, std::int32_t value);
    bool setString(std::string_view key, std::string_view value);
    bool deleteKey(std::string_view key);

    // Copies the value under `key`, whatever its storage type, to
    // "<key>.corrupt" (or the first "<key>.corrupt-N" that is free or holds
    // the same value) and returns that key; nullopt when `key` is absent or
    // the copy failed. For readers that find a saved text they cannot use.
    std::optional<std::string> keepCorruptCopy(std::string_view key);

    bool savingFailed() const { return savingFailed_; }
    Event<> savingStopped;
    Event<> savingResumed;

    const std::filesystem::path& file() const;

private:
    struct Impl;
    void noteSaved();
    void noteFailed();

    std::unique_ptr<Impl> impl_;
    bool savingFailed_ = false;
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
