// The reading rule for saved values: a value the game cannot use is reported
// once, kept under "<key>.corrupt" and read as the key's default; a plain
// decimal text under an integer key is read as that integer. And the summary
// of many warnings about one saved text.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/platform/prefs/prefs_store.h"
#include "tests/prefs/prefs_test_dir.h"

namespace engine {
namespace {

using PrefsValuesTest = PrefsTestDir;

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Each case plants one stored value, reads it twice through a store, then looks at the warnings
// and at what is left in the file.
TEST_F(PrefsValuesTest, ValuesOfTheWrongTypeOrRangeAreKeptAsideAndReadAsTheDefault) {
    enum class Read { Int, Text };
    struct Case {
        const char* stored;  // an SQL literal, written behind the store's back
        Read read;
        // An empty rule falls back to 0 and accepts the whole 32-bit range.
        IntRule rule;
        std::int32_t expectedInt;
        const char* expectedText;
        const char* warning;
        const char* leftUnderKey;  // typeof|quote(value) afterwards
        bool keptAside;
    };
    // A plain decimal text is converted in place, while a space, a plus sign or a trailing letter
    // makes it unusable. The two long numbers differ in their warning: 99999999999 still fits 64
    // bits and is reported as out of range, the 23-digit one does not and is reported as no
    // integer.
    const Case cases[] = {
        {"'122500'",
         Read::Int,
         {},
         122500,
         "",
         "holds the text \"122500\" where an integer belongs; it is read as 122500",
         "integer|122500",
         false},
        {"'-7'", Read::Int, {}, -7, "", "it is read as -7", "integer|-7", false},
        {"'12a'", Read::Int, {}, 0, "", "holds the text \"12a\", not an integer", "absent", true},
        {"' 12'", Read::Int, {}, 0, "", "not an integer", "absent", true},
        {"'+12'", Read::Int, {}, 0, "", "not an integer", "absent", true},
        {"''", Read::Int, {}, 0, "", "not an integer", "absent", true},
        {"X'0001FF'",
         Read::Int,
         {.fallback = 1},
         1,
         "",
         "holds a blob of 3 bytes, not an integer; it is kept under",
         "absent",
         true},
        {"1.5", Read::Int, {}, 0, "", "holds the real number 1.5", "absent", true},
        {"NULL", Read::Int, {}, 0, "", "holds NULL, not an integer", "absent", true},
        {"5000000000", Read::Int, {}, 0, "", "holds 5000000000, outside the 32-bit range", "absent", true},
        {"-100", Read::Int, {.fallback = 0, .min = 0}, 0, "", "holds -100, outside 0..2147483647", "absent", true},
        {"'99999999999'", Read::Int, {}, 0, "", "outside the 32-bit range", "absent", true},
        {"'99999999999999999999999'", Read::Int, {}, 0, "", "not an integer", "absent", true},
        {"X'7B7D'", Read::Text, {}, 0, "", "holds a blob of 2 bytes, not a text", "absent", true},
        {"42", Read::Text, {}, 0, "", "holds 42, not a text", "absent", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // All cases share one test and so one directory, which must be emptied to keep an earlier
        // case's copies out of the next.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The value column has no declared type, so SQLite stores each literal as written:
        // '122500' stays a text and 42 an integer.
        rawExec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO prefs VALUES ('KEY', " +
                std::string(c.stored) + ")");
        // Taken before the store opens, to compare with the copy afterwards.
        const std::string original = rawValue("KEY");

        std::string warnings;
        {
            PrefsStore store(dir_);
            ::testing::internal::CaptureStderr();
            // The first pass reports the value and settles it; the second must give the same
            // answer without another warning.
            for (int pass = 0; pass < 2; ++pass) {
                if (c.read == Read::Int) EXPECT_EQ(store.getInt("KEY", c.rule), c.expectedInt);
                else EXPECT_EQ(store.getString("KEY"), c.expectedText);
            }
            warnings = ::testing::internal::GetCapturedStderr();
            // Setting a bad value aside is a save that worked, not a saving failure.
            EXPECT_FALSE(store.savingFailed());
        }
        // The closing quote is part of the search, so a mention of "KEY.corrupt" in the same
        // warning is not counted.
        EXPECT_EQ(countOf(warnings, "\"KEY\""), 1u) << warnings;
        EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
        EXPECT_NE(warnings.find(database().string()), std::string::npos) << warnings;
        // An unusable value is moved, not just copied: its own key ends up absent.
        EXPECT_EQ(rawValue("KEY"), c.leftUnderKey);
        // The copy keeps the value exactly, storage type and all.
        EXPECT_EQ(rawValue("KEY.corrupt"), c.keptAside ? original : "absent");
    }
}

TEST_F(PrefsValuesTest, UsableValuesAndAbsentKeysReadSilently) {
    PrefsStore store(dir_);
    store.setInt("COUNT", 5);
    store.setString("TEXT", "");
    ::testing::internal::CaptureStderr();
    // 5 equals the maximum, so the upper bound is inclusive.
    EXPECT_EQ(store.getInt("COUNT", {.fallback = 9, .min = 0, .max = 5}), 5);
    // The fallback 9 lies outside 0..5 and is still returned: the range applies to stored values
    // only.
    EXPECT_EQ(store.getInt("ABSENT", {.fallback = 9, .min = 0, .max = 5}), 9);
    // An empty text is a stored value, so the default does not replace it.
    EXPECT_EQ(store.getString("TEXT", "default"), "");
    EXPECT_EQ(store.getString("ABSENT", "default"), "default");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(store.hasKey("COUNT.corrupt"));
}

TEST_F(PrefsValuesTest, AnEarlierDifferentCopyIsNeverOverwritten) {
    rawExec(
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
        "INSERT INTO prefs VALUES ('KEY.corrupt', 'an older copy'), ('KEY', X'01')");
    {
        PrefsStore store(dir_);
        ::testing::internal::CaptureStderr();
        // The name KEY.corrupt is taken by a different value, so the blob goes to the next free
        // name.
        EXPECT_EQ(store.getInt("KEY"), 0);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("kept under \"KEY.corrupt-2\""), std::string::npos);
        // The same value again reuses the copy that holds it.
        store.setString("BOARD", "broken");
        // BOARD holds a proper text, which no read would set aside, so the copy is asked for by
        // name. The call returns the key that holds it.
        EXPECT_EQ(store.keepCorruptCopy("BOARD"), "BOARD.corrupt");
        EXPECT_EQ(store.keepCorruptCopy("BOARD"), "BOARD.corrupt");
        // An absent key has nothing to copy, so no name comes back.
        EXPECT_EQ(store.keepCorruptCopy("ABSENT"), std::nullopt);
    }
    EXPECT_EQ(rawValue("KEY.corrupt"), "text|'an older copy'");
    EXPECT_EQ(rawValue("KEY.corrupt-2"), "blob|X'01'");
    // Unlike a value that a read sets aside, this one also stays under its own key.
    EXPECT_EQ(rawValue("BOARD"), "text|'broken'");
}

TEST(WarningSummaryTest, ShowsTheFirstOfEachKindAndCountsTheRest) {
    std::ostringstream out;
    {
        // At most 2 warnings of each kind are printed in full. The counts of the rest are written
        // when the summary is destroyed, so the block must end before the output is compared.
        WarningSummary summary("prefs.db: \"BOARD\"", 2, out);
        for (int i = 0; i < 119'986; ++i) summary.add("unknown unit type", "record " + std::to_string(i) + ": type 9");
        summary.add("bad cell id", "record 5: cell -1");
        summary.add("bad cell id", "record 6: cell -2");
        summary.add("bad cell id", "record 7: cell -3");
        // The total includes the warnings not printed: 119,986 + 3 = 119,989.
        EXPECT_EQ(summary.total(), 119'989u);
    }
    // After the first two of each kind, 3 - 2 = 1 and 119,986 - 2 = 119,984 remain. A single one
    // takes the singular "record", and bad cell id is counted first although it was added last.
    EXPECT_EQ(out.str(),
              "warning: prefs.db: \"BOARD\": record 0: type 9\n"
              "warning: prefs.db: \"BOARD\": record 1: type 9\n"
              "warning: prefs.db: \"BOARD\": record 5: cell -1\n"
              "warning: prefs.db: \"BOARD\": record 6: cell -2\n"
              "warning: prefs.db: \"BOARD\": 1 more record like this (bad cell id)\n"
              "warning: prefs.db: \"BOARD\": 119,984 more records like this (unknown unit type)\n");
    EXPECT_EQ(withThousandsSeparators(0), "0");
    // The largest number without a separator, next to the smallest with one.
    EXPECT_EQ(withThousandsSeparators(999), "999");
    EXPECT_EQ(withThousandsSeparators(1000), "1,000");
    EXPECT_EQ(withThousandsSeparators(1234567), "1,234,567");
}

}  // namespace
}  // namespace engine
