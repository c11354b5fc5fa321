// The saving notice: shown once per streak of failed writes, in the store's
// words, and gone when saving works again.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/ui/saving_notice.h"
#include "tests/support/temp_prefs.h"

namespace game::testing {
namespace {

class SavingNoticeTest : public ::testing::Test {
protected:
    // From now on the database refuses every new key named `key`, until AllowWrites.
    void RefuseWrites(const std::string& key) const {
        SQLite::Database db(prefs_.dir() / "prefs.db", SQLite::OPEN_READWRITE);
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '" + key +
                "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    void AllowWrites() const {
        SQLite::Database db(prefs_.dir() / "prefs.db", SQLite::OPEN_READWRITE);
        db.exec("DROP TRIGGER refuse");
    }
    // A write that fails or works, its error kept off the test's output.
    static void Write(const char* key) {
        ::testing::internal::CaptureStderr();
        engine::prefs().setInt(key, 1);
        ::testing::internal::GetCapturedStderr();
    }
    SavingNotice& MakeNotice() {
        return SavingNotice::AddTo(*engine_.scenes().activeScene().createObject("InterfaceRoot"));
    }

    engine::Engine engine_;
    testsupport::TempPrefs prefs_{"saving_notice_test"};
};

TEST_F(SavingNoticeTest, AppearsOncePerStreakOfFailedWritesAndGoesWhenSavingResumes) {
    SavingNotice& notice = MakeNotice();
    EXPECT_FALSE(notice.IsShown());
    std::string words = notice.object().findChild("Strip")->findChild("Message")->getComponent<engine::Text>()->text;
    std::replace(words.begin(), words.end(), '\n', ' ');
    EXPECT_EQ(words, engine::PrefsStore::kSavingFailedMessage);

    RefuseWrites("REFUSED");
    Write("REFUSED");
    EXPECT_TRUE(notice.IsShown());
    Write("REFUSED");
    EXPECT_EQ(notice.TimesShown(), 1) << "one streak, one notice";
    Write("MONEY_AMOUNT");
    EXPECT_TRUE(notice.IsShown()) << "the refused write is still to be saved with the next";
    AllowWrites();
    Write("MONEY_AMOUNT");
    EXPECT_FALSE(notice.IsShown()) << "saving works again";
    RefuseWrites("REFUSED_AGAIN");
    Write("REFUSED_AGAIN");
    EXPECT_TRUE(notice.IsShown());
    EXPECT_EQ(notice.TimesShown(), 2);

    // An interface made during the streak (the next level's) shows it from the start.
    EXPECT_TRUE(MakeNotice().IsShown());
}

}  // namespace
}  // namespace game::testing
