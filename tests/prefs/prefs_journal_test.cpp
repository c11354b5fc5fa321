// The write-ahead log beside prefs.db: the store's own log after a crash is
// applied without a word; one that does not belong to it is set aside with
// the store as found, and play goes on from the store as last saved in full.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/platform/prefs/prefs_store.h"
#include "tests/prefs/prefs_test_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using PrefsJournalTest = PrefsTestDir;

// Runs `work` in a child process that then dies without closing anything, as
// a crash would: whatever it committed stays in the log beside the file.
void crashAfter(const std::function<void()>& work) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        work();
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(PrefsJournalTest, AJournalThatDoesNotBelongIsSetAsideWithTheStore) {
    struct Case {
        const char* name;
        // Leaves a journal at `journal`; `dir` is the store's directory, whose
        // store holds MONEY_AMOUNT 100, saved in full.
        std::function<void(const fs::path& dir, const fs::path& journal)> makeJournal;
        std::int32_t moneyAfter;
        const char* warning;  // "": the journal is the store's own
    };
    const auto crashedStore = [](const fs::path& dir, std::int32_t money) {
        // Never closed: the process dies with the store open.
        crashAfter([&] { (new PrefsStore(dir))->setInt("MONEY_AMOUNT", money); });
    };
    const Case cases[] =
        {
            {"its own journal after a crash", [&](const fs::path& dir, const fs::path&) { crashedStore(dir, 200); },
             200, ""},
            {"another store's journal",
             [&](const fs::path& dir, const fs::path& journal) {
        crashedStore(dir / "other", 999);
        fs::copy_file(dir / "other" / "prefs.db-wal", journal);
             },
             100, "it holds another store's changes"},
            {"another database's journal",
             [](const fs::path& dir, const fs::path& journal) {
        crashAfter([&] {
            auto* other = new SQLite::Database(dir / "scores.db", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            other->exec(
                "PRAGMA journal_mode=WAL; CREATE TABLE scores (name, points); INSERT INTO scores VALUES ('a', 1)");
        });
        fs::copy_file(dir / "scores.db-wal", journal);
             },
             100, "it holds another database's changes"},
               {"an older journal of this store",
                [&](const fs::path& dir, const fs::path& journal) {
        crashedStore(dir, 200);
        fs::copy_file(journal, dir / "old-wal");
        PrefsStore(dir).setInt("MONEY_AMOUNT", 300);
        fs::copy_file(dir / "old-wal", journal, fs::copy_options::overwrite_existing);
                },
                300, "it is older than the store"},
        {"bytes that are no journal",
         [](const fs::path&, const fs::path& journal) { std::ofstream(journal) << "not a write-ahead log at all"; },
         100, "it is not a readable write-ahead log"},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        PrefsStore(dir_).setInt("MONEY_AMOUNT", 100);
        const fs::path journal = dir_ / "prefs.db-wal";
        c.makeJournal(dir_, journal);
        const std::string journalBytes = contents(journal);

        ::testing::internal::CaptureStderr();
        PrefsStore store(dir_);
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.getInt("MONEY_AMOUNT"), c.moneyAfter);
        EXPECT_TRUE(store.setInt("MONEY_AMOUNT", 1));
        if (!*c.warning) {
            EXPECT_EQ(warnings, "");
            continue;
        }
        EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
        EXPECT_NE(warnings.find(journal.string()), std::string::npos) << warnings;
        const std::vector<std::string> aside = filesStartingWith("prefs.db.corrupt-");
        ASSERT_EQ(aside.size(), 2u) << warnings;
        EXPECT_EQ(contents(dir_ / aside[1]), journalBytes);
        EXPECT_NE(warnings.find((dir_ / aside[1]).string()), std::string::npos) << warnings;
        // The copy of the store as found opens by itself, with what was saved in full.
        fs::create_directories(dir_ / "copy");
        fs::copy_file(dir_ / aside[0], dir_ / "copy" / "prefs.db");
        EXPECT_EQ(PrefsStore(dir_ / "copy").getInt("MONEY_AMOUNT"), c.moneyAfter);
    }
}

}  // namespace
}  // namespace engine
