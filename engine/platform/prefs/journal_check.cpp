/*
 * Decides whether the write-ahead log beside a database was written for it. The log's header is
 * checked first, then the database is read twice, once without the log and once with it applied,
 * and the two views of the identity row are compared. The answer is a reason to refuse the log, or
 * nothing when it may stay.
 */
#include "engine/platform/prefs/journal_check.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <array>
#include <cstdint>
#include <fstream>

#include "engine/platform/prefs/store_files.h"

namespace engine::journal_check {

namespace {

constexpr std::size_t kHeaderSize = 32;

std::uint32_t bigEndian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

// The header of a SQLite write-ahead log: magic, format version, page size,
// checkpoint sequence, two salts, then a checksum of those 24 bytes whose
// word order the magic's lowest bit gives.
bool validHeader(const std::array<unsigned char, kHeaderSize>& h) {
    const std::uint32_t magic = bigEndian(&h[0]);
    if ((magic & ~1u) != 0x377f0682u || bigEndian(&h[4]) != 3007000u) return false;
    const std::uint32_t pageSize = bigEndian(&h[8]);
    // The last test holds only for powers of two: 4096 & 4095 is 0, while 5000 & 4999 is not.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
    const bool bigEndianWords = (magic & 1u) != 0;
    std::uint32_t s1 = 0, s2 = 0;
    // Three rounds of two words cover the 24 bytes. The second sum takes in the first one just
    // updated, so the order of the two additions matters; both wrap at 32 bits, as the stored sums
    // do.
    for (std::size_t i = 0; i < 24; i += 8) {
        const auto word = [&](std::size_t at) {
            const unsigned char* p = &h[at];
            return bigEndianWords ? bigEndian(p)
                                  : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 |
                                        std::uint32_t{p[0]};
        };
        s1 += word(i) + s2;
        s2 += word(i + 4) + s1;
    }
    return s1 == bigEndian(&h[24]) && s2 == bigEndian(&h[28]);
}

struct Identity {
    std::int64_t id = 0;
    std::int64_t commits = 0;
};

// What one way of opening the database shows.
struct View {
    bool hasPrefs = false;
    // Empty when the table is missing or has no row.
    std::optional<Identity> identity;
};

std::string uriPath(const std::filesystem::path& file) {
    std::string out;
    for (const char c : std::filesystem::absolute(file).string()) {
        // In a URI these would start an escape, the query or the fragment and cut the path short;
        // '?' becomes "%3f".
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789abcdef";
            out += '%';
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Reads through `uriQuery`: "immutable=1" sees the file alone, "mode=ro" the
// file with its journal applied; neither writes to either file.
View readView(const std::filesystem::path& database, const char* uriQuery) {
    SQLite::Database db("file:" + uriPath(database) + "?" + uriQuery, SQLite::OPEN_READONLY | SQLite::OPEN_URI);
    View view;
    view.hasPrefs = db.tableExists("prefs");
    if (db.tableExists("store_identity")) {
        SQLite::Statement row(db, "SELECT id, commits FROM store_identity");
        if (row.executeStep()) view.identity = Identity{row.getColumn(0).getInt64(), row.getColumn(1).getInt64()};
    }
    return view;
}

}  // namespace

std::optional<std::string> foreignJournalProblem(const std::filesystem::path& database) {
    const std::filesystem::path journal = database.string() + store_files::kJournalSuffix;
    std::error_code error;
    const auto size = std::filesystem::file_size(journal, error);
    if (error || size == 0) return std::nullopt;

    std::array<unsigned char, kHeaderSize> header{};
    std::ifstream in(journal, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    // SQLite would silently ignore a log with such a header, and the commits in it would go
    // unnoticed.
    if (!in || !validHeader(header)) return "it is not a readable write-ahead log";

    std::optional<View> alone;
    try {
        alone = readView(database, "immutable=1");
    } catch (const SQLite::Exception&) {
        // The file alone is unreadable (a checkpoint cut short): only the
        // journal can say more, and the store's own check follows.
    }
    View withJournal;
    try {
        withJournal = readView(database, "mode=ro");
    } catch (const SQLite::Exception& e) {
        return std::string("the store cannot be read with it applied (") + e.what() + ")";
    }
    if (alone && alone->identity) {
        // Applying a log replaces whole pages, so a foreign one can make the identity table
        // vanish.
        if (!withJournal.identity) return std::string("it holds another database's changes");
        if (withJournal.identity->id != alone->identity->id) return std::string("it holds another store's changes");
        // With the file at commit 12, a log that shows 9 would take the store back; 12 or more is
        // accepted, since a log may add nothing new.
        if (withJournal.identity->commits < alone->identity->commits)
            return "it is older than the store (commit " + std::to_string(withJournal.identity->commits) +
                   ", the store has reached " + std::to_string(alone->identity->commits) + ")";
    } else if (alone && alone->hasPrefs && !withJournal.hasPrefs) {
        // Without an identity row to compare, only the loss of the prefs table gives a foreign log
        // away.
        return std::string("it holds another database's changes");
    }
    return std::nullopt;
}

}  // namespace engine::journal_check
