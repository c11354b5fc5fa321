#include "engine/platform/prefs/prefs_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kDatabaseName = "prefs.db";
constexpr const char* kLockName = "prefs.lock";
// The files SQLite keeps beside the database; a moved-aside store takes them along.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Holds an exclusive flock on DIR/prefs.lock for the store's lifetime. The
// kernel drops the lock when the process dies, so a crash never leaves the
// directory locked.
int lockDataDir(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / kLockName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw PrefsError("cannot open the lock file " + path.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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

// Renames the database and its companions to "<name>.corrupt-<time>" (with a
// counter when that exists already) and returns the database's new path.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + timestampSuffix();
    std::string target = base;
    for (int n = 1; std::filesystem::exists(target); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target);
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = file.string() + suffix;
        std::error_code ignored;
        if (std::filesystem::exists(companion, ignored)) std::filesystem::rename(companion, target + suffix, ignored);
    }
    syncDirectory(file.parent_path());
    return target;
}

// Errors that mean "this file is not a usable store" rather than "the disk or
// the directory is unusable".
bool meansInvalidStore(const SQLite::Exception& e) {
    const int code = e.getErrorCode();
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR || code == SQLITE_MISMATCH;
}

struct InvalidStore : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

struct PrefsStore::Impl {
    std::filesystem::path file;
    int lockFd = -1;
    std::unique_ptr<SQLite::Database> db;
    std::unique_ptr<SQLite::Statement> select, upsert, remove;

    ~Impl() {
        select.reset();
        upsert.reset();
        remove.reset();
        db.reset();
        if (lockFd >= 0) ::close(lockFd);
    }

    // Opens and checks the file; InvalidStore when it is not a usable store.
    void open() {
        try {
            db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            const std::string check = db->execAndGet("PRAGMA quick_check").getString();
            if (check != "ok") throw InvalidStore("integrity check failed: " + check);
            const std::string mode = db->execAndGet("PRAGMA journal_mode=WAL").getString();
            // A file system without shared memory keeps the rollback journal,
            // which is just as safe with synchronous=FULL, only slower.
            if (mode != "wal") db->exec("PRAGMA journal_mode=DELETE");
            db->exec("PRAGMA synchronous=FULL");
            // `value` has no declared type, so integers and texts keep their own.
            db->exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)");
            select = std::make_unique<SQLite::Statement>(*db, "SELECT value FROM prefs WHERE key = ?");
            upsert = std::make_unique<SQLite::Statement>(
                *db, "INSERT INTO prefs (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
            remove = std::make_unique<SQLite::Statement>(*db, "DELETE FROM prefs WHERE key = ?");
        } catch (const SQLite::Exception& e) {
            select.reset();
            upsert.reset();
            remove.reset();
            db.reset();
            if (meansInvalidStore(e)) throw InvalidStore(e.what());
            throw PrefsError("cannot open the preference store " + file.string() + ": " + e.what());
        } catch (const InvalidStore&) {
            db.reset();
            throw;
        }
    }

    // Runs `select` for `key`: `onRow` maps the stored value, `absent` stands
    // in when there is no row or the read fails.
    template <class T, class F>
    T read(std::string_view key, T absent, F&& onRow) const {
        try {
            select->reset();
            select->bind(1, std::string(key));
            if (!select->executeStep()) return absent;
            SQLite::Column column = select->getColumn(0);
            T value = onRow(column);
            select->reset();
            return value;
        } catch (const SQLite::Exception& e) {
            std::cerr << "error: reading \"" << key << "\" from " << file.string() << " failed: " << e.what()
                      << "; using the absent value\n";
            select->reset();
            return absent;
        }
    }

    template <class Bind>
    bool write(SQLite::Statement& statement, std::string_view key, Bind&& bindValue) {
        try {
            statement.reset();
            statement.bind(1, std::string(key));
            bindValue(statement);
            statement.exec();
            statement.reset();
            return true;
        } catch (const SQLite::Exception& e) {
            std::cerr << "error: writing \"" << key << "\" to " << file.string() << " failed: " << e.what()
                      << "; the stored value is unchanged\n";
            statement.reset();
            return false;
        }
    }
};

PrefsStore::PrefsStore(const std::filesystem::path& dataDir) : impl_(std::make_unique<Impl>()) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) throw PrefsError("cannot create the data directory " + dataDir.string() + ": " + error.message());
    impl_->file = dataDir / kDatabaseName;
    impl_->lockFd = lockDataDir(dataDir);
    try {
        impl_->open();
    } catch (const InvalidStore& e) {
        const std::filesystem::path moved = moveAside(impl_->file);
        std::cerr << "warning: the preference store " << impl_->file.string() << " is not a valid database ("
                  << e.what() << "); it was moved to " << moved.string() << " and play starts from a fresh store\n";
        try {
            impl_->open();
        } catch (const InvalidStore& again) {
            throw PrefsError("cannot create a fresh preference store " + impl_->file.string() + ": " + again.what());
        }
    }
}

PrefsStore::~PrefsStore() = default;

const std::filesystem::path& PrefsStore::file() const { return impl_->file; }

bool PrefsStore::hasKey(std::string_view key) const {
    return impl_->read(key, false, [](SQLite::Column&) { return true; });
}

std::int32_t PrefsStore::getInt(std::string_view key) const {
    return impl_->read(key, std::int32_t{0}, [&](SQLite::Column& c) -> std::int32_t {
            if (!c.isInteger()) return 0;
            const std::int64_t v = c.getInt64();
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
                std::cerr << "warning: \"" << key << "\" in " << impl_->file.string() << " holds " << v
                          << ", outside the 32-bit range; reading it as 0\n";
                return 0;
            }
            return static_cast<std::int32_t>(v);
    });
}

std::string PrefsStore::getString(std::string_view key) const {
    return impl_->read(key, std::string(), [](SQLite::Column& c) { return c.isText() ? c.getString() : std::string(); });
}

bool PrefsStore::setInt(std::string_view key, std::int32_t value) {
    return impl_->write(*impl_->upsert, key, [value](SQLite::Statement& s) { s.bind(2, value); });
}

bool PrefsStore::setString(std::string_view key, std::string_view value) {
    return impl_->write(*impl_->upsert, key, [value](SQLite::Statement& s) { s.bind(2, std::string(value)); });
}

bool PrefsStore::deleteKey(std::string_view key) {
    return impl_->write(*impl_->remove, key, [](SQLite::Statement&) {});
}

}  // namespace engine
