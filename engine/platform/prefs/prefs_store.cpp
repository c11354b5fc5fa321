#include "engine/platform/prefs/prefs_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cassert>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/platform/prefs/journal_check.h"
#include "engine/platform/prefs/store_files.h"

namespace engine {

namespace {

constexpr const char* kDatabaseName = "prefs.db";

// Errors that mean "this file is not a usable store" rather than "the disk or
// the directory is unusable".
bool meansInvalidStore(const SQLite::Exception& e) {
    const int code = e.getErrorCode();
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR || code == SQLITE_MISMATCH;
}

struct InvalidStore : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value as SQLite keeps it: the `value` column has no declared type, so
// whatever was stored keeps its own.
struct StoredValue {
    int type = SQLITE_NULL;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;  // a text or a blob

    explicit StoredValue(const SQLite::Column& column) : type(column.getType()) {
        if (type == SQLITE_INTEGER) integer = column.getInt64();
        else if (type == SQLITE_FLOAT) real = column.getDouble();
        else if (type == SQLITE_TEXT || type == SQLITE_BLOB)
            bytes.assign(static_cast<const char*>(column.getBlob()), static_cast<std::size_t>(column.getBytes()));
    }

    // For messages: "the text "12a"", "a blob of 40 bytes", ...
    std::string describe() const {
        switch (type) {
            case SQLITE_INTEGER: return std::to_string(integer);
            case SQLITE_FLOAT: {
                char text[32];
                std::snprintf(text, sizeof text, "%.15g", real);
                return std::string("the real number ") + text;
            }
            case SQLITE_BLOB: return "a blob of " + std::to_string(bytes.size()) + " bytes";
            case SQLITE_TEXT: return "the text " + quoted(bytes);
            default: return "NULL";
        }
    }

    static std::string quoted(std::string_view text) {
        constexpr std::size_t kShown = 40;
        std::string out = "\"";
        for (const char c : text.substr(0, kShown)) {
            if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\x";
                out += kHex[static_cast<unsigned char>(c) >> 4];
                out += kHex[static_cast<unsigned char>(c) & 15];
            } else {
                out += c;
            }
        }
        return out + (text.size() > kShown ? "\"..." : "\"");
    }
};

// "122500", "-7": what a text under an integer key may hold to be read as one.
std::optional<std::int64_t> plainDecimal(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    // Eighteen digits always fit 64 bits; longer runs are out of any 32-bit range anyway.
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string rangeText(const IntRule& rule) {
    if (rule.min == std::numeric_limits<std::int32_t>::min() && rule.max == std::numeric_limits<std::int32_t>::max())
        return "the 32-bit range";
    return std::to_string(rule.min) + ".." + std::to_string(rule.max);
}

std::int64_t newStoreId() {
    std::random_device device;
    return std::uniform_int_distribution<std::int64_t>(1, std::numeric_limits<std::int64_t>::max())(device);
}

}  // namespace

struct PrefsStore::Impl {
    PrefsStore& owner;
    std::filesystem::path file;
    int lockFd = -1;
    std::unique_ptr<SQLite::Database> db;
    std::unique_ptr<SQLite::Statement> select, upsert, remove, copyValue, sameValue, countCommit;
    int depth = 0;                                    // open transactions
    bool failed = false;                              // a write of the open transaction failed: it can only roll back
    std::set<std::string, std::less<>> reportedKeys;  // unusable values already reported

    // What the game wrote under a key.
    struct Written {
        enum class Kind { Number, Text, Removed } kind = Kind::Removed;
        std::int32_t number = 0;
        std::string text;
    };
    using Writes = std::map<std::string, Written, std::less<>>;
    // The writes of each open transaction, outermost first, and the writes
    // that could not be saved. Reads see both before the file, so the game
    // never reads back an older value than it wrote; the unsaved writes go
    // into the next transaction that begins, and are forgotten once one is
    // committed.
    std::vector<Writes> levels;
    Writes unsaved;
    // False while an unusable value is set aside: that move is made again at
    // the next read rather than replayed later without its copy.
    bool recording = true;
    // Keys an unusable value was found under whose move aside may not be
    // saved: until the game's own value for the key is saved, a write of it
    // first keeps what the file holds there, so nothing is replaced uncopied.
    std::set<std::string, std::less<>> unmoved;

    explicit Impl(PrefsStore& store) : owner(store) {}
    ~Impl() {
        closeDatabase();
        if (lockFd >= 0) ::close(lockFd);
    }

    void closeDatabase() {
        select.reset();
        upsert.reset();
        remove.reset();
        copyValue.reset();
        sameValue.reset();
        countCommit.reset();
        db.reset();
    }

    // Opens and checks the file; InvalidStore when it is not a usable store.
    void open() {
        try {
            db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            const std::string check = db->execAndGet("PRAGMA quick_check").getString();
            if (check != "ok") throw InvalidStore("integrity check failed: " + check);
            // Tables first: a new file is still in rollback mode, so they and
            // the identity land in the file itself, never only in a journal.
            // On a read-only file what exists already is used as it is.
            db->tryExec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)");
            // Preparing checks the table's shape before anything is added to
            // a file that may turn out to be another program's.
            select = std::make_unique<SQLite::Statement>(*db, "SELECT value FROM prefs WHERE key = ?1");
            upsert = std::make_unique<SQLite::Statement>(
                *db,
                "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
            remove = std::make_unique<SQLite::Statement>(*db, "DELETE FROM prefs WHERE key = ?1");
            copyValue = std::make_unique<SQLite::Statement>(
                *db, "INSERT INTO prefs (key, value) SELECT ?2, value FROM prefs WHERE key = ?1");
            sameValue = std::make_unique<SQLite::Statement>(
                *db,
                "SELECT EXISTS (SELECT 1 FROM prefs WHERE key = ?2), "
                "(SELECT value FROM prefs WHERE key = ?1) IS (SELECT value FROM prefs WHERE key = ?2)");
            if (!db->tableExists("store_identity"))
                db->tryExec(
                    "BEGIN IMMEDIATE; CREATE TABLE store_identity (id INTEGER NOT NULL, commits INTEGER NOT NULL); "
                    "INSERT INTO store_identity VALUES (" +
                    std::to_string(newStoreId()) + ", 0); COMMIT");
            if (!sqlite3_get_autocommit(db->getHandle())) db->tryExec("ROLLBACK");
            if (db->tableExists("store_identity"))
                countCommit =
                    std::make_unique<SQLite::Statement>(*db, "UPDATE store_identity SET commits = commits + 1");
            std::string mode;
            try {
                mode = db->execAndGet("PRAGMA journal_mode=WAL").getString();
            } catch (const SQLite::Exception&) {
                // A read-only file keeps the mode it has.
            }
            // A file system without shared memory keeps the rollback journal,
            // which is just as safe with synchronous=FULL, only slower.
            if (!mode.empty() && mode != "wal") db->tryExec("PRAGMA journal_mode=DELETE");
            db->exec("PRAGMA synchronous=FULL");
            // Whatever the journal held is now part of the file, so a journal
            // found beside it later holds only commits made after this point.
            db->tryExec("PRAGMA wal_checkpoint(TRUNCATE)");
        } catch (const SQLite::Exception& e) {
            closeDatabase();
            if (meansInvalidStore(e)) throw InvalidStore(e.what());
            throw PrefsError("cannot open the preference store " + file.string() + ": " + e.what());
        } catch (const InvalidStore&) {
            closeDatabase();
            throw;
        }
    }

    // Runs one statement of transaction control; the error, or "" when it worked.
    std::string control(const std::string& sql) {
        if (db->tryExec(sql) == SQLITE_OK) return {};
        return sqlite3_errmsg(db->getHandle());
    }

    static std::string savepoint(int depth) { return "level" + std::to_string(depth); }

    // Binds what `bind` binds, then runs `statement`; the error, or "" when it worked.
    template <class Bind>
    static std::string execute(SQLite::Statement& statement, Bind&& bind) {
        try {
            statement.tryReset();
            bind(statement);
            statement.exec();
            statement.tryReset();
            return {};
        } catch (const std::exception& e) {
            statement.tryReset();
            return e.what();
        }
    }

    // Counts the commit in store_identity, then commits; the error or "".
    std::string commitOutermost() {
        if (!countCommit) return "the store has no store_identity table and cannot make one";
        std::string error = execute(*countCommit, [](SQLite::Statement&) {});
        if (error.empty()) error = control("COMMIT");
        return error;
    }

    void rollbackOutermost() {
        // SQLite may have rolled back already (a full disk does that).
        if (sqlite3_get_autocommit(db->getHandle())) return;
        if (const std::string error = control("ROLLBACK"); !error.empty())
            std::cerr << "error: " << file.string() << ": rolling back failed: " << error << '\n';
    }

    // One write of `key` (`run` makes it, returning the error or ""): part
    // of the open transaction, or a transaction of its own. `value` is what
    // it leaves under the key, for reads and for a later save when this one
    // fails; null for a write that only copies.
    template <class Run>
    bool write(std::string_view key, const Written* value, Run&& run) {
        const bool alone = depth == 0;
        if (!alone && value && recording) levels.back()[std::string(key)] = *value;
        if (failed) return false;  // the transaction it belongs to can only roll back
        std::string error = alone ? control("BEGIN IMMEDIATE") : "";
        if (alone && error.empty()) error = saveUnsaved();
        if (error.empty()) error = run();
        if (alone && error.empty()) error = commitOutermost();
        if (error.empty()) {
            if (alone) {
                if (value) unmoved.erase(std::string(key));
                forgetSaved(unsaved);
                owner.noteSaved();
            }
            return true;
        }
        std::cerr << "error: writing \"" << key << "\" to " << file.string() << " failed: " << error
                  << (alone ? "; the stored value is unchanged until a later save works\n"
                            : "; nothing of the transaction it belongs to is saved until a later save works\n");
        if (alone) {
            rollbackOutermost();
            if (value && recording) unsaved[std::string(key)] = *value;
        } else {
            failed = true;
        }
        owner.noteFailed();
        return false;
    }

    // Puts `value` under `key` in the file; the error or "".
    std::string apply(const std::string& key, const Written& value) {
        if (std::string error = keepUnmoved(key); !error.empty()) return error;
        if (value.kind == Written::Kind::Removed)
            return execute(*remove, [&key](SQLite::Statement& st) { st.bind(1, key); });
        return execute(*upsert, [&key, &value](SQLite::Statement& st) {
            st.bind(1, key);
            if (value.kind == Written::Kind::Number) st.bind(2, value.number);
            else st.bind(2, value.text);
        });
    }

    bool write(std::string_view key, const Written& value) {
        return write(key, &value, [&] { return apply(std::string(key), value); });
    }

    // Copies an unusable value still under `key` aside before a write replaces it; the error or "".
    std::string keepUnmoved(const std::string& key) {
        if (!unmoved.contains(key) || !readStored(key)) return {};
        const auto slot = corruptSlot(key);
        if (!slot) return "the unusable value under it could not be kept aside first";
        if (!slot->second) return {};
        return execute(*copyValue, [&](SQLite::Statement& st) {
            st.bind(1, key);
            st.bind(2, slot->first);
        });
    }

    // The writes are on disk: their keys hold the game's values now.
    void forgetSaved(Writes& writes) {
        for (const auto& entry : writes) unmoved.erase(entry.first);
        writes.clear();
    }

    // Writes what earlier saves could not, at the start of a transaction; the error or "".
    std::string saveUnsaved() {
        for (const auto& [key, value] : unsaved)
            if (std::string error = apply(key, value); !error.empty())
                return "saving \"" + key + "\" from an earlier save failed: " + error;
        return {};
    }

    // Adds `later` to `earlier`; where both wrote a key, the later value stays.
    static void laterOver(Writes& earlier, Writes later) {
        later.merge(earlier);
        earlier = std::move(later);
    }

    // The value a read returns before looking in the file, when the game
    // wrote one that is not (or not yet) saved.
    const Written* written(std::string_view key) const {
        for (auto level = levels.rbegin(); level != levels.rend(); ++level)
            if (const auto found = level->find(key); found != level->end()) return &found->second;
        if (const auto found = unsaved.find(key); found != unsaved.end()) return &found->second;
        return nullptr;
    }

    std::optional<StoredValue> readStored(std::string_view key) {
        try {
            select->tryReset();
            select->bind(1, std::string(key));
            std::optional<StoredValue> value;
            if (select->executeStep()) value.emplace(select->getColumn(0));
            select->tryReset();
            return value;
        } catch (const std::exception& e) {
            select->tryReset();
            std::cerr << "error: reading \"" << key << "\" from " << file.string() << " failed: " << e.what()
                      << "; it reads as absent\n";
            return std::nullopt;
        }
    }

    // The reading rule for an unusable value: reported once, kept aside,
    // removed from the key.
    void setAside(std::string_view key, const std::string& problem, const std::string& fallbackText) {
        std::optional<std::string> kept;
        unmoved.insert(std::string(key));
        {
            recording = false;
            Transaction move = owner.transaction();
            kept = owner.keepCorruptCopy(key);
            if (!(kept && owner.deleteKey(key) && move.commit())) kept.reset();
            recording = true;
        }
        if (!reportedKeys.insert(std::string(key)).second) return;
        std::cerr << "warning: " << file.string() << ": \"" << key << "\" holds " << problem << "; "
                  << (kept ? "it is kept under \"" + *kept + "\" and "
                           : std::string("it stays as it is, as it cannot be kept aside now, and "))
                  << fallbackText << " is used instead\n";
    }

    // Where an unusable value of `key` is kept: "<key>.corrupt", or the first
    // "<key>.corrupt-N" that is free or already holds it, and whether it still
    // has to be copied there; nothing when the slots cannot be read.
    std::optional<std::pair<std::string, bool>> corruptSlot(std::string_view key) {
        const std::string base = std::string(key) + ".corrupt";
        for (int n = 1;; ++n) {
            std::string target = n == 1 ? base : base + "-" + std::to_string(n);
            switch (slotFor(key, target)) {
                case Slot::Same: return std::pair(std::move(target), false);
                case Slot::Taken: continue;
                case Slot::Unreadable: return std::nullopt;
                case Slot::Free: return std::pair(std::move(target), true);
            }
        }
    }

    enum class Slot { Free, Same, Taken, Unreadable };
    // Whether `target` is free, holds the same value as `key`, or another.
    Slot slotFor(std::string_view key, const std::string& target) {
        try {
            sameValue->tryReset();
            sameValue->bind(1, std::string(key));
            sameValue->bind(2, target);
            sameValue->executeStep();
            const bool exists = sameValue->getColumn(0).getInt() != 0;
            const bool same = sameValue->getColumn(1).getInt() != 0;
            sameValue->tryReset();
            return !exists ? Slot::Free : same ? Slot::Same : Slot::Taken;
        } catch (const std::exception& e) {
            sameValue->tryReset();
            std::cerr << "error: reading \"" << target << "\" from " << file.string() << " failed: " << e.what()
                      << '\n';
            return Slot::Unreadable;
        }
    }
};

PrefsStore::PrefsStore(const std::filesystem::path& dataDir) : impl_(std::make_unique<Impl>(*this)) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) throw PrefsError("cannot create the data directory " + dataDir.string() + ": " + error.message());
    const std::filesystem::path& file = impl_->file = dataDir / kDatabaseName;
    impl_->lockFd = store_files::lockDataDir(dataDir);
    try {
        if (const auto problem = journal_check::foreignJournalProblem(file)) {
            const std::filesystem::path journal = file.string() + store_files::kJournalSuffix;
            const std::filesystem::path copy = store_files::setJournalAside(file);
            std::cerr << "warning: the journal " << journal.string() << " does not belong to the preference store "
                      << file.string() << " (" << *problem << "); it was moved to " << copy.string()
                      << store_files::kJournalSuffix;
            if (std::filesystem::exists(copy))
                std::cerr << " beside a copy of the store as found, " << copy.string()
                          << ", and play continues from the store as it was last saved in full\n";
            else std::cerr << ", and play starts from a fresh store, as there was none beside it\n";
        }
        try {
            impl_->open();
        } catch (const InvalidStore& e) {
            const std::filesystem::path moved = store_files::moveAside(file);
            std::cerr << "warning: the preference store " << file.string() << " is not a valid database (" << e.what()
                      << "); it was moved to " << moved.string() << " and play starts from a fresh store\n";
            try {
                impl_->open();
            } catch (const InvalidStore& again) {
                throw PrefsError("cannot create a fresh preference store " + file.string() + ": " + again.what());
            }
        }
    } catch (const std::filesystem::filesystem_error& e) {
        // Using the store without setting the unusable files aside would lose them.
        throw PrefsError("cannot set aside an unusable file of the preference store " + file.string() + ": " +
                         e.what());
    }
}

PrefsStore::~PrefsStore() = default;

const std::filesystem::path& PrefsStore::file() const { return impl_->file; }

void PrefsStore::noteSaved() {
    if (!savingFailed_) return;
    savingFailed_ = false;
    savingResumed.raise();
}

void PrefsStore::noteFailed() {
    if (savingFailed_) return;
    savingFailed_ = true;
    savingStopped.raise();
}

// ---- transactions ----

PrefsStore::Transaction::Transaction(PrefsStore& store, int depth) : store_(&store), depth_(depth) {}

PrefsStore::Transaction::Transaction(Transaction&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), depth_(other.depth_) {}

PrefsStore::Transaction::~Transaction() {
    if (store_) end(false);
}

bool PrefsStore::Transaction::commit() {
    assert(store_ && "commit() on a transaction that has ended already");
    return end(true);
}

PrefsStore::Transaction PrefsStore::transaction() {
    Impl& s = *impl_;
    const int depth = ++s.depth;
    s.levels.emplace_back();
    if (!s.failed) {
        std::string error = s.control(depth == 1 ? "BEGIN IMMEDIATE" : "SAVEPOINT " + Impl::savepoint(depth));
        if (depth == 1 && error.empty()) error = s.saveUnsaved();
        if (!error.empty()) {
            std::cerr << "error: " << s.file.string() << ": cannot begin a transaction: " << error
                      << "; nothing of it will be saved\n";
            s.failed = true;
            noteFailed();
        }
    }
    return Transaction(*this, depth);
}

bool PrefsStore::Transaction::end(bool keep) {
    PrefsStore& store = *std::exchange(store_, nullptr);
    Impl& s = *store.impl_;
    assert(depth_ == s.depth && "transactions end innermost first");
    --s.depth;
    Impl::Writes writes = std::move(s.levels.back());
    s.levels.pop_back();
    if (depth_ > 1) {
        // Kept writes become the outer transaction's, to be saved or deferred with it.
        if (keep) Impl::laterOver(s.levels.back(), std::move(writes));
        if (s.failed) return false;
        const std::string name = Impl::savepoint(depth_);
        const std::string error =
            keep ? s.control("RELEASE " + name) : s.control("ROLLBACK TO " + name + "; RELEASE " + name);
        if (error.empty()) return keep;
        std::cerr << "error: " << s.file.string() << ": ending a nested transaction failed: " << error
                  << "; nothing of the transaction it belongs to is saved\n";
        s.failed = true;
        store.noteFailed();
        return false;
    }
    // A committed transaction that cannot be saved now is saved with the next one that can.
    const auto deferWrites = [&] { Impl::laterOver(s.unsaved, std::move(writes)); };
    // Whether kept or not, the next transaction starts without this one's failure.
    const bool writeFailed = std::exchange(s.failed, false);
    if (!keep || writeFailed) {
        s.rollbackOutermost();
        if (keep) deferWrites();
        return false;
    }
    if (const std::string error = s.commitOutermost(); !error.empty()) {
        std::cerr << "error: " << s.file.string() << ": saving a transaction failed: " << error
                  << "; nothing of it is saved until a later save works\n";
        s.rollbackOutermost();
        deferWrites();
        store.noteFailed();
        return false;
    }
    s.forgetSaved(writes);
    s.forgetSaved(s.unsaved);
    store.noteSaved();
    return true;
}

// ---- reads ----

bool PrefsStore::hasKey(std::string_view key) {
    if (const auto* written = impl_->written(key)) return written->kind != Impl::Written::Kind::Removed;
    return impl_->readStored(key).has_value();
}

std::int32_t PrefsStore::getInt(std::string_view key, const IntRule& rule) {
    assert(rule.min <= rule.max && "IntRule with min above max");
    if (const auto* written = impl_->written(key)) {
        const bool usable =
            written->kind == Impl::Written::Kind::Number && written->number >= rule.min && written->number <= rule.max;
        return usable ? written->number : rule.fallback;
    }
    const std::optional<StoredValue> value = impl_->readStored(key);
    if (!value) return rule.fallback;
    const std::string fallbackText = std::to_string(rule.fallback);
    const auto inRange = [&](std::int64_t n) { return n >= rule.min && n <= rule.max; };
    if (value->type == SQLITE_INTEGER) {
        if (inRange(value->integer)) return static_cast<std::int32_t>(value->integer);
        impl_->setAside(key, value->describe() + ", outside " + rangeText(rule), fallbackText);
        return rule.fallback;
    }
    if (const auto decimal = value->type == SQLITE_TEXT ? plainDecimal(value->bytes) : std::nullopt) {
        if (!inRange(*decimal)) {
            impl_->setAside(key, value->describe() + ", outside " + rangeText(rule), fallbackText);
            return rule.fallback;
        }
        const auto number = static_cast<std::int32_t>(*decimal);
        if (impl_->reportedKeys.insert(std::string(key)).second)
            std::cerr << "warning: " << impl_->file.string() << ": \"" << key << "\" holds " << value->describe()
                      << " where an integer belongs; it is read as " << number << " and stored as an integer\n";
        setInt(key, number);
        return number;
    }
    impl_->setAside(key, value->describe() + ", not an integer", fallbackText);
    return rule.fallback;
}

std::string PrefsStore::getString(std::string_view key, std::string_view fallback) {
    if (const auto* written = impl_->written(key)) {
        return written->kind == Impl::Written::Kind::Text ? written->text : std::string(fallback);
    }
    std::optional<StoredValue> value = impl_->readStored(key);
    if (!value) return std::string(fallback);
    if (value->type == SQLITE_TEXT) return std::move(value->bytes);
    impl_->setAside(key, value->describe() + ", not a text",
                    fallback.empty() ? "an empty text" : StoredValue::quoted(fallback));
    return std::string(fallback);
}

// ---- writes ----

bool PrefsStore::setInt(std::string_view key, std::int32_t value) {
    return impl_->write(key, {.kind = Impl::Written::Kind::Number, .number = value, .text = {}});
}

bool PrefsStore::setString(std::string_view key, std::string_view value) {
    return impl_->write(key, {.kind = Impl::Written::Kind::Text, .text = std::string(value)});
}

bool PrefsStore::deleteKey(std::string_view key) {
    return impl_->write(key, {.kind = Impl::Written::Kind::Removed, .number = 0, .text = {}});
}

std::optional<std::string> PrefsStore::keepCorruptCopy(std::string_view key) {
    if (!impl_->readStored(key)) return std::nullopt;
    const auto slot = impl_->corruptSlot(key);
    if (!slot) return std::nullopt;
    // Named, not bound: clang 14 cannot capture a structured binding.
    const std::string& target = slot->first;
    const bool copied = !slot->second || impl_->write(key, nullptr, [&] {
        return Impl::execute(*impl_->copyValue, [&](SQLite::Statement& s) {
            s.bind(1, std::string(key));
            s.bind(2, target);
        });
    });
    if (!copied) return std::nullopt;
    return target;
}

}  // namespace engine
