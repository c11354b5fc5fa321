#pragma once
// Internal to the preference store: does the write-ahead log beside a store
// belong to it? SQLite cannot tell: it applies any well-formed log to any
// database, and ignores one whose header is unreadable. Every commit of the
// store also counts up its store_identity row, so the log's view of that row
// names the store the log was written for, and how far it had got.
#include <filesystem>
#include <optional>
#include <string>

namespace engine::journal_check {

// Why `database`'s journal ("<database>-wal") must not be applied to it;
// nullopt when there is no journal, it is empty, or it belongs.
std::optional<std::string> foreignJournalProblem(const std::filesystem::path& database);

}  // namespace engine::journal_check
