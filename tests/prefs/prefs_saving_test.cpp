// Saving: transactions are saved whole or not at all, even when the process
// is killed inside one; failed writes and reads are reported and survived,
// and the game learns once per streak that saving fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/platform/prefs/prefs_store.h"
#include "tests/prefs/prefs_test_dir.h"

namespace engine {
namespace {

using PrefsSavingTest = PrefsTestDir;

// Counts the store's saving events.
struct SavingEvents {
    // The callbacks capture this, so the counter must stay at one address while the store can
    // still raise events. Build it right after the store, before the writes whose events are to be
    // counted.
    explicit SavingEvents(PrefsStore& store) {
        store.savingStopped.subscribe([this] { ++stopped; });
        store.savingResumed.subscribe([this] { ++resumed; });
    }
    int stopped = 0;
    int resumed = 0;
};

TEST_F(PrefsSavingTest, ATransactionIsSavedWholeOrNotAtAll) {
    {
        PrefsStore store(dir_);
        store.setInt("MONEY_AMOUNT", 100);
        {
            // It is never committed, so its destructor at the closing brace rolls back both writes
            // made below.
            auto abandoned = store.transaction();
            store.setInt("MONEY_AMOUNT", 50);
            store.setString("BOARD", "with the new squad");
            EXPECT_EQ(store.getInt("MONEY_AMOUNT"), 50);  // its own writes are visible inside
        }
        // The rollback returns to 100, which was saved outside any transaction. BOARD had no value
        // before, so its key is absent again rather than empty.
        EXPECT_EQ(store.getInt("MONEY_AMOUNT"), 100);
        EXPECT_FALSE(store.hasKey("BOARD"));

        auto purchase = store.transaction();
        store.setInt("MONEY_AMOUNT", 50);
        {
            auto inner = store.transaction();
            store.setInt("UNITS_BOUGHT_AMOUNT", 1);
            // The inner commit adds its write to the outer transaction, which stays open and goes
            // on to take BOARD before its own commit.
            EXPECT_TRUE(inner.commit());
        }
        {
            auto inner = store.transaction();  // rolls back its own writes only
            store.setInt("ABANDONED", 1);
        }
        store.setString("BOARD", "with the new squad");
        EXPECT_TRUE(purchase.commit());
    }
    // The block above had to close first, because a directory takes only one open store at a time.
    // Reading through a new store shows what reached the file, not what the old one remembered.
    PrefsStore reopened(dir_);
    EXPECT_EQ(reopened.getInt("MONEY_AMOUNT"), 50);
    EXPECT_EQ(reopened.getInt("UNITS_BOUGHT_AMOUNT"), 1);
    EXPECT_EQ(reopened.getString("BOARD"), "with the new squad");
    EXPECT_FALSE(reopened.hasKey("ABANDONED"));
}

// The child reports each round halfway through its transaction and waits for permission to finish
// it. The parent allows rounds 1 to 4 and kills the child while it waits in round 5, so the file
// must hold round 4 in all three values.
TEST_F(PrefsSavingTest, AProcessKilledInsideATransactionLeavesTheStateBeforeIt) {
    // One pipe carries round numbers up to the parent, the other carries the permission to go on.
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    constexpr std::int32_t kKilledRound = 5;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never fall through into the parent's checks; its loop has no way out but
    // _Exit or the kill.
    if (child == 0) {
        PrefsStore store(dir_);
        for (std::int32_t round = 1;; ++round) {
            auto action = store.transaction();
            store.setInt("MONEY_AMOUNT", round);
            store.setString("BOARD", std::to_string(round) + std::string(3000, 'x'));
            // Halfway through the action: the parent may kill us here.
            char go = 0;
            // The read blocks with two of the three values written and nothing committed. _Exit
            // leaves without running the destructors and exit handlers inherited from the parent.
            if (::write(toParent[1], &round, sizeof round) != sizeof round || ::read(toChild[0], &go, 1) != 1)
                std::_Exit(1);
            store.setInt("UNITS_BOUGHT_AMOUNT", round);
            action.commit();
        }
    }
    // Starting at 0 forces a first read. The loop then reads 1 to 5 and answers the first four, so
    // it ends with the child still blocked inside round 5.
    for (std::int32_t round = 0; round != kKilledRound;) {
        ASSERT_EQ(::read(toParent[0], &round, sizeof round), static_cast<ssize_t>(sizeof round));
        if (round != kKilledRound) {
            ASSERT_EQ(::write(toChild[1], "g", 1), 1);
        }
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    // Opened only after waitpid, since a living child would still hold the directory.
    PrefsStore store(dir_);
    // Round 5 had already written MONEY_AMOUNT and BOARD, so finding 4 here shows that those
    // writes went with the uncommitted transaction.
    EXPECT_EQ(store.getInt("MONEY_AMOUNT"), kKilledRound - 1);
    EXPECT_EQ(store.getInt("UNITS_BOUGHT_AMOUNT"), kKilledRound - 1);
    EXPECT_EQ(store.getString("BOARD"), std::to_string(kKilledRound - 1) + std::string(3000, 'x'));
}

// A table of a foreign shape: every row needs a column the store never fills.
TEST_F(PrefsSavingTest, FailedWritesAreReportedAndNeverEndTheProgram) {
    // The table has the key and value columns, so the store opens it in place instead of moving
    // the file aside. The trouble starts only at the inserts, which break the NOT NULL rule of the
    // extra column.
    rawExec(
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value, extra NOT NULL);"
        "INSERT INTO prefs VALUES ('MONEY_AMOUNT', 10, 1)");
    PrefsStore store(dir_);
    SavingEvents events(store);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.setInt("MONEY_AMOUNT", 20));
    EXPECT_FALSE(store.setString("BOARD", "text"));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.savingFailed());
    // Two writes failed, but the second belongs to the same streak and raises no second event.
    EXPECT_EQ(events.stopped, 1);
    EXPECT_NE(errors.find("writing \"MONEY_AMOUNT\" to " + database().string() + " failed"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("the stored value is unchanged"), std::string::npos) << errors;
    // rawValue reads the file through its own connection. The file keeps 10 while the store
    // answers 20 from what it still has to save.
    EXPECT_EQ(rawValue("MONEY_AMOUNT"), "integer|10");
    EXPECT_EQ(store.getInt("MONEY_AMOUNT"), 20) << "the game reads back what it wrote";
    EXPECT_EQ(store.getString("BOARD"), "text");
}

// A store changed behind the game's back: one key can no longer be written.
TEST_F(PrefsSavingTest, OneFailedWriteFailsItsTransactionAndSavingResumesOnceAWriteWorks) {
    PrefsStore store(dir_);
    SavingEvents events(store);
    // Saved before the trigger exists, so 10 is the state every failed save below must leave in
    // the file.
    store.setInt("MONEY_AMOUNT", 10);
    // RAISE(ABORT) makes the insert fail for this one key only. Other keys could still be written,
    // so their failures below come from being saved together with it.
    rawExec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'UNITS_BOUGHT_AMOUNT' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    ::testing::internal::CaptureStderr();
    {
        auto purchase = store.transaction();
        // True inside a transaction means only that the write was accepted. Whether it is saved is
        // decided by the commit, and this 5 never reaches the file by way of this transaction.
        EXPECT_TRUE(store.setInt("MONEY_AMOUNT", 5));
        EXPECT_FALSE(store.setInt("UNITS_BOUGHT_AMOUNT", 1));
        EXPECT_FALSE(store.setString("BOARD", "with the new squad"));  // the purchase can only roll back now
        EXPECT_FALSE(purchase.commit());
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("writing \"UNITS_BOUGHT_AMOUNT\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("nothing of the transaction it belongs to is saved"), std::string::npos) << errors;
    EXPECT_EQ(rawValue("MONEY_AMOUNT"), "integer|10");
    EXPECT_EQ(rawValue("BOARD"), "absent");
    EXPECT_TRUE(store.savingFailed());
    // The committed purchase is what the game goes on from.
    EXPECT_EQ(store.getInt("MONEY_AMOUNT"), 5);
    EXPECT_EQ(store.getInt("UNITS_BOUGHT_AMOUNT"), 1);
    EXPECT_EQ(store.getString("BOARD"), "with the new squad");

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.setInt("MONEY_AMOUNT", 4));  // the purchase still cannot be saved with it
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(events.stopped, 1);  // once per streak
    EXPECT_EQ(rawValue("MONEY_AMOUNT"), "integer|10");
    rawExec("DROP TRIGGER refuse");
    // The 3 takes the place of the unsaved 5 and 4, and the two other waiting keys are written
    // along with it.
    EXPECT_TRUE(store.setInt("MONEY_AMOUNT", 3));
    EXPECT_FALSE(store.savingFailed());
    EXPECT_EQ(events.resumed, 1);
    // The first save that works holds everything written since saving stopped.
    EXPECT_EQ(rawValue("MONEY_AMOUNT"), "integer|3");
    EXPECT_EQ(rawValue("UNITS_BOUGHT_AMOUNT"), "integer|1");
    EXPECT_EQ(rawValue("BOARD"), "text|'with the new squad'");
    rawExec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'LAST_LEVEL' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ::testing::internal::CaptureStderr();
    // Saving had resumed in between, so this failure opens a second streak and the count goes from
    // 1 to 2.
    EXPECT_FALSE(store.setInt("LAST_LEVEL", 2));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(events.stopped, 2);
    EXPECT_NE(std::string(PrefsStore::kSavingFailedMessage).find("cannot be saved"), std::string::npos);
}

TEST_F(PrefsSavingTest, AFullDiskFailsTheWriteAndSavingResumesWhenThereIsRoomAgain) {
    PrefsStore store(dir_);
    SavingEvents events(store);
    ASSERT_TRUE(store.setString("BOARD", "small"));
    // Four times the file size limit set below, so it cannot fit whatever else the log holds.
    const std::string large(256 * 1024, 'x');

    // Files may grow no further than 64 KiB: the log cannot take the text.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call fails with an error the store can handle.
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, because an unprivileged process could
    // not raise it again afterwards.
    const rlimit tight{64 * 1024, saved.rlim_max};
    ::testing::internal::CaptureStderr();
    // The limit holds for the whole process. From here to the restore, results are only stored in
    // variables and checked later, since an assertion that returned early would leave the limit in
    // place for later tests.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = store.setString("BOARD", large);
    bool committed = true;
    {
        // The pages reach the log at the commit, and fail there.
        auto action = store.transaction();
        store.setInt("MONEY_AMOUNT", 7);
        store.setString("BOARD", large);
        committed = action.commit();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(written);
    EXPECT_FALSE(committed);
    EXPECT_EQ(events.stopped, 1);
    EXPECT_NE(errors.find("writing \"BOARD\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("saving a transaction failed"), std::string::npos) << errors;
    // The quotes come from SQL quote() in rawValue. Both failed saves left the earlier text whole.
    EXPECT_EQ(rawValue("BOARD"), "text|'small'");
    EXPECT_EQ(rawValue("MONEY_AMOUNT"), "absent");
    EXPECT_EQ(store.getInt("MONEY_AMOUNT"), 7);
    EXPECT_TRUE(store.setString("BOARD", large));
    EXPECT_EQ(events.resumed, 1);
    EXPECT_EQ(store.getString("BOARD").size(), large.size());
    EXPECT_EQ(rawValue("MONEY_AMOUNT"), "integer|7") << "saved with the first write that worked";
}

// An unusable value read while it cannot be kept aside is kept aside before
// the game's own value replaces it, however much later that is saved.
TEST_F(PrefsSavingTest, AnUnusableValueThatCouldNotBeKeptAsideIsKeptBeforeItIsReplaced) {
    rawExec(
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO prefs VALUES ('MONEY_AMOUNT', 'abc')");
    PrefsStore store(dir_);
    // Set up after the store has opened. The pattern also matches numbered names such as
    // MONEY_AMOUNT.corrupt-2, so no copy can be made under another name either.
    rawExec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key LIKE '%.corrupt%' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ::testing::internal::CaptureStderr();
    // The read still answers with the default, although the copy could not be made.
    EXPECT_EQ(store.getInt("MONEY_AMOUNT"), 0);
    EXPECT_FALSE(store.setInt("MONEY_AMOUNT", 50)) << "not without its copy";
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("cannot be kept aside now"), std::string::npos) << errors;
    EXPECT_EQ(rawValue("MONEY_AMOUNT"), "text|'abc'");
    EXPECT_EQ(store.getInt("MONEY_AMOUNT"), 50);

    rawExec("DROP TRIGGER refuse");
    // A write to an unrelated key is enough to save the backlog: first the copy of 'abc', then the
    // 50 that replaces it.
    EXPECT_TRUE(store.setInt("LAST_LEVEL", 2));
    EXPECT_EQ(rawValue("MONEY_AMOUNT.corrupt"), "text|'abc'");
    EXPECT_EQ(rawValue("MONEY_AMOUNT"), "integer|50");
    EXPECT_TRUE(store.setInt("MONEY_AMOUNT", 60));
    EXPECT_EQ(rawValue("MONEY_AMOUNT.corrupt"), "text|'abc'") << "the game's own value is never copied aside";
    EXPECT_EQ(rawValue("MONEY_AMOUNT.corrupt-2"), "absent");
}

TEST_F(PrefsSavingTest, ReadsThatFailReturnTheDefault) {
    PrefsStore store(dir_);
    store.setInt("LAST_LEVEL", 3);
    // Dropped through a second connection while the store is open, so its next statements fail.
    rawExec("DROP TABLE prefs");

    ::testing::internal::CaptureStderr();
    // 3 was saved under this key, yet the answer is the fallback 1: a failed read does not bring
    // back a value saved earlier.
    EXPECT_EQ(store.getInt("LAST_LEVEL", {.fallback = 1}), 1);
    EXPECT_EQ(store.getString("BOARD", "empty board"), "empty board");
    // False covers both an absent key and a key that cannot be looked up.
    EXPECT_FALSE(store.hasKey("LAST_LEVEL"));
    EXPECT_FALSE(store.setInt("LAST_LEVEL", 4));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("reading \"LAST_LEVEL\" from " + database().string() + " failed"), std::string::npos)
        << errors;
    EXPECT_TRUE(store.savingFailed());
}

}  // namespace
}  // namespace engine
