// The preference store: values, absence, persistence, crash safety, a
// damaged file, a second instance and the data directory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/prefs/prefs_store.h"
#include "tests/prefs/prefs_test_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using PrefsStoreTest = PrefsTestDir;

TEST_F(PrefsStoreTest, ValuesRoundTripAndAbsentKeysReadAsDefaults) {
    PrefsStore store(dir_);
    EXPECT_FALSE(store.hasKey("MONEY_AMOUNT"));
    EXPECT_EQ(store.getInt("MONEY_AMOUNT"), 0);
    EXPECT_EQ(store.getString("CELLS_CONFIGURATION_DATA"), "");

    EXPECT_TRUE(store.setInt("MONEY_AMOUNT", 150));
    // The lowest 32-bit integer has to be computed, because 2147483648 does not fit an int and the
    // minus sign is applied only after the literal.
    EXPECT_TRUE(store.setInt("MONEY_AMOUNT", -2147483647 - 1));
    // Quotes, a semicolon and an SQL comment would break a statement built by joining strings; the
    // text must come back unchanged.
    EXPECT_TRUE(store.setString("TEXT", "{\"Datas\":[]} 'quoted' ; DROP TABLE prefs; --"));
    EXPECT_TRUE(store.setString("DIGITS", "123"));
    EXPECT_TRUE(store.setInt("ZERO", 0));

    EXPECT_EQ(store.getInt("MONEY_AMOUNT"), -2147483647 - 1);
    EXPECT_EQ(store.getString("TEXT"), "{\"Datas\":[]} 'quoted' ; DROP TABLE prefs; --");
    // A text that looks like a number stays a text.
    EXPECT_EQ(store.getString("DIGITS"), "123");
    // Presence is about the key, not the value.
    EXPECT_TRUE(store.hasKey("ZERO"));

    EXPECT_TRUE(store.deleteKey("ZERO"));
    // Deleting a key that was never there counts as success.
    EXPECT_TRUE(store.deleteKey("NEVER_WRITTEN"));
    EXPECT_FALSE(store.hasKey("ZERO"));
}

TEST_F(PrefsStoreTest, ValuesSurviveReopenInAPlainSqliteTable) {
    {
        PrefsStore store(dir_);
        store.setInt("LAST_LEVEL", 7);
        store.setString("BOUGHT_UNITS_REGIT", "{\"Datas\":[{\"Type\":1,\"Grade\":0}]}");
        store.setInt("GONE", 1);
        store.deleteKey("GONE");
    }
    {
        // What anyone sees with the sqlite3 command.
        SQLite::Database raw(dir_ / "prefs.db");
        // typeof shows the storage type SQLite really used, and ORDER BY fixes the order of the
        // rows for the comparison.
        SQLite::Statement q(raw, "SELECT key, typeof(value), value FROM prefs ORDER BY key");
        std::vector<std::string> rows;
        while (q.executeStep())
            rows.push_back(q.getColumn(0).getString() + "|" + q.getColumn(1).getString() + "|" +
                           q.getColumn(2).getString());
        // GONE has no row at all: a deletion removes the row and leaves no marker behind.
        EXPECT_EQ(rows, (std::vector<std::string>{"BOUGHT_UNITS_REGIT|text|{\"Datas\":[{\"Type\":1,\"Grade\":0}]}",
                                                  "LAST_LEVEL|integer|7"}));
    }
    PrefsStore reopened(dir_);
    EXPECT_EQ(reopened.getInt("LAST_LEVEL"), 7);
    EXPECT_FALSE(reopened.hasKey("GONE"));
}

// A child saves rounds without pause and reports each one after both its values are stored. The
// parent kills it at an arbitrary moment and checks that no reported round is lost.
TEST_F(PrefsStoreTest, KilledWriterLeavesTheLastAcknowledgedOrTheNextValue) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        // Opened after the fork, because an SQLite connection must not be carried from one process
        // into another.
        PrefsStore store(dir_);
        const std::string padding(2000, 'x');
        for (std::int32_t i = 1;; ++i) {
            // A string and an integer per round; both must always agree.
            store.setString("TEXT", std::to_string(i) + padding);
            store.setInt("COUNT", i);
            // Sent only after both writes have returned, so a number in the pipe stands for a
            // round that is already saved.
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) std::_Exit(1);
        }
    }
    ::close(pipeFds[1]);
    std::int32_t acknowledged = 0;
    // Forty reads make sure that at least 40 rounds were saved before the kill. Each read must
    // deliver the 4 bytes of one std::int32_t.
    for (int reads = 0; reads < 40; ++reads) ASSERT_EQ(::read(pipeFds[0], &acknowledged, sizeof acknowledged), 4);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child may have reported more rounds before it died, and these are still in the pipe. The
    // loop ends at end of file, which comes only because the parent closed its own write end
    // above.
    std::int32_t later = 0;
    while (::read(pipeFds[0], &later, sizeof later) == sizeof later) acknowledged = later;
    ::close(pipeFds[0]);

    // The dead writer's lock is gone with it.
    PrefsStore store(dir_);
    const std::int32_t count = store.getInt("COUNT");
    // With 57 as the last number reported, COUNT is 57, or 58 if the kill came after saving round
    // 58 but before reporting it.
    EXPECT_GE(count, acknowledged);
    EXPECT_LE(count, acknowledged + 1);
    const std::string text = store.getString("TEXT");
    // std::stoi stops at the first x, so it yields the round in front of the padding.
    const std::int32_t textRound = std::stoi(text);
    // TEXT is written before COUNT in each round, so a kill between the two leaves it one round
    // ahead, never behind.
    EXPECT_TRUE(textRound == count || textRound == count + 1) << textRound << " vs " << count;
    // Round 57 must give 2 + 2000 characters; a shorter text would mean a torn value.
    EXPECT_EQ(text.size(), std::to_string(textRound).size() + 2000);
}

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideWithAWarningAndPlayStartsFresh) {
    const std::string garbage = "this was never a database, but somebody may want it back\n";
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // store opens it.
    std::ofstream(dir_ / "prefs.db") << garbage;

    ::testing::internal::CaptureStderr();
    PrefsStore store(dir_);
    const std::string warning = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(store.getInt("MONEY_AMOUNT"), 0);
    EXPECT_TRUE(store.setInt("MONEY_AMOUNT", 5));
    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) moved.push_back(entry.path());
    // An assertion that stops the test, because moved[0] is used below.
    ASSERT_EQ(moved.size(), 1u);
    std::ifstream in(moved[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    EXPECT_NE(warning.find("warning"), std::string::npos);
    EXPECT_NE(warning.find((dir_ / "prefs.db").string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(moved[0].string()), std::string::npos) << warning;
}

// Here the file is a valid database, so it is the missing key and value columns that get it moved,
// not a failure to open it.
TEST_F(PrefsStoreTest, ForeignDatabaseWithoutOurTableShapeIsMovedAside) {
    {
        SQLite::Database foreign(dir_ / "prefs.db", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        foreign.exec("CREATE TABLE prefs (name TEXT)");
    }
    ::testing::internal::CaptureStderr();
    PrefsStore store(dir_);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("moved to"), std::string::npos);
    EXPECT_TRUE(store.setString("KEY", "value"));
    EXPECT_EQ(store.getString("KEY"), "value");
    // The other program's file is kept as it was.
    const std::vector<std::string> moved = filesStartingWith("prefs.db.corrupt-");
    // The names are sorted, so a database file comes before companions that add a suffix such as
    // -wal to its name.
    ASSERT_FALSE(moved.empty());
    SQLite::Database aside(dir_ / moved[0]);
    EXPECT_FALSE(aside.tableExists("store_identity"));
}

TEST_F(PrefsStoreTest, SecondInstanceOnTheSameDirectoryIsRefused) {
    // Held by pointer so that it can be closed in the middle of the test.
    auto first = std::make_unique<PrefsStore>(dir_);
    first->setInt("MONEY_AMOUNT", 42);
    try {
        PrefsStore second(dir_);
        FAIL() << "a second store opened the same directory";
    } catch (const PrefsError& e) {
        EXPECT_NE(std::string(e.what()).find("another running instance"), std::string::npos) << e.what();
        // Both stores live in this process, so the process id named as the holder is our own. The
        // refusal must work even within one process.
        EXPECT_NE(std::string(e.what()).find(std::to_string(::getpid())), std::string::npos) << e.what();
    }
    EXPECT_EQ(first->getInt("MONEY_AMOUNT"), 42);
    first.reset();
    // The directory is free as soon as the first store is gone. The temporary store closes again
    // at the end of the statement.
    EXPECT_EQ(PrefsStore(dir_).getInt("MONEY_AMOUNT"), 42);
}

TEST_F(PrefsStoreTest, DataDirectoryComesFromTheFlagThenXdgThenHome) {
    const char* savedHome = std::getenv("HOME");
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointers from getenv may become invalid once setenv changes the
    // variables.
    const std::string home = savedHome ? savedHome : "";
    const std::string xdg = savedXdg ? savedXdg : "";

    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    // A directory given by flag is used as it is, with no subdirectory added.
    EXPECT_EQ(resolveDataDir(std::string((dir_ / "flag").string())), dir_ / "flag");
    // An empty flag counts as no flag.
    EXPECT_EQ(resolveDataDir(std::string()), dir_ / "xdg" / "ironmarch");
    EXPECT_EQ(resolveDataDir(std::nullopt), dir_ / "xdg" / "ironmarch");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // The XDG rules demand an absolute path, so a relative one is skipped and HOME decides.
    EXPECT_EQ(resolveDataDir(std::nullopt), dir_ / "home" / ".local" / "share" / "ironmarch");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(resolveDataDir(std::nullopt), dir_ / "home" / ".local" / "share" / "ironmarch");
    // resolveDataDir also creates the directory it returns, including missing parents.
    EXPECT_TRUE(fs::is_directory(dir_ / "home" / ".local" / "share" / "ironmarch"));
    EXPECT_TRUE(fs::is_directory(dir_ / "flag"));

    if (savedHome) ::setenv("HOME", home.c_str(), 1);
    if (savedXdg) ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

TEST_F(PrefsStoreTest, ProcessWideStoreIsTheOneOpened) {
    // Holds only if every earlier test in this process closed the shared store.
    EXPECT_FALSE(prefsOpen());
    openPrefs(dir_).setInt("LAST_LEVEL", 3);
    EXPECT_TRUE(prefsOpen());
    EXPECT_EQ(prefs().getInt("LAST_LEVEL"), 3);
    // Closed before TearDown removes the directory under it.
    closePrefs();
    EXPECT_FALSE(prefsOpen());
}

}  // namespace
}  // namespace engine
