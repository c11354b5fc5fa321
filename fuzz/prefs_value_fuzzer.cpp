// The preference store's typed reads of one saved value, whatever was stored
// behind its back. Input: [storage type][read][12 bytes: fallback, min, max]
// then the value's bytes (an integer or real takes the first 8). Checks the
// reading rule: the result is usable or the default, an unusable value ends
// up under "KEY.corrupt" exactly as it was, and a usable one stays.
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/platform/prefs/prefs_store.h"

namespace {

struct Store {
    std::filesystem::path dir;
    std::unique_ptr<engine::PrefsStore> store;
    std::unique_ptr<SQLite::Database> raw;  // a second connection, as an outside tool

    ~Store() {
        raw.reset();
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Store& fuzzStore() {
    static Store s;
    if (!s.store) {
        // Shared memory when there is some: every commit syncs.
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        s.dir = base / ("ironmarch-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(s.dir);
        s.store = std::make_unique<engine::PrefsStore>(s.dir);
        s.raw = std::make_unique<SQLite::Database>(s.dir / "prefs.db", SQLite::OPEN_READWRITE);
    }
    return s;
}

template <class T>
T take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    const std::size_t n = std::min(size, sizeof value);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

std::string quotedValue(SQLite::Database& db, const char* key) {
    SQLite::Statement q(db, "SELECT typeof(value) || ':' || quote(value) FROM prefs WHERE key = ?");
    q.bind(1, key);
    return q.executeStep() ? q.getColumn(0).getString() : "absent";
}

void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The store reports every unusable value; the reports are not what is tested.
    std::cerr.rdbuf(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Store& s = fuzzStore();
    const auto kind = take<std::uint8_t>(data, size) % 5;
    const bool readsInt = take<std::uint8_t>(data, size) % 2 == 0;
    engine::IntRule rule{take<std::int32_t>(data, size), take<std::int32_t>(data, size),
                         take<std::int32_t>(data, size)};
    if (rule.min > rule.max) std::swap(rule.min, rule.max);

    s.raw->exec("DELETE FROM prefs");
    SQLite::Statement insert(*s.raw, "INSERT INTO prefs (key, value) VALUES ('KEY', ?)");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    switch (kind) {
        case 0: insert.bind(1, take<std::int64_t>(data, size)); break;
        case 1: insert.bind(1, bytes); break;
        case 2: insert.bind(1, bytes.data(), static_cast<int>(bytes.size())); break;
        case 3: insert.bind(1, take<double>(data, size)); break;
        default: insert.bind(1); break;
    }
    insert.exec();
    const std::string stored = quotedValue(*s.raw, "KEY");

    if (readsInt) {
        const std::int32_t value = s.store->getInt("KEY", rule);
        require(value == rule.fallback || (value >= rule.min && value <= rule.max));
    } else {
        s.store->getString("KEY");
    }
    const std::string after = quotedValue(*s.raw, "KEY");
    const bool usableInt = after.starts_with("integer:");
    const bool kept = after == "absent";
    // Left under the key: nothing, the same value, or (a plain decimal text
    // read as an integer) that integer.
    require(kept || after == stored || (readsInt && kind == 1 && usableInt));
    if (kept) require(quotedValue(*s.raw, "KEY.corrupt") == stored);
    require(!s.store->savingFailed());
    return 0;
}
