// The game playing itself: headless --autoplay runs of the real program on
// fresh data folders, checked through the saved store and the record file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

#include "tests/apps/ironmarch/run_program.h"

namespace ironmarch::testing {
namespace {

using Json = nlohmann::json;

// More frames than three levels take (about 40 game seconds each), so a
// run that ends by itself shows that the player stopped once level 3 was won.
constexpr const char* ENOUGH_FRAMES = "60000";

std::string Autoplay(const TempDir& data, int levels, int seed) {
    const ProgramResult r =
        runProgram({"--headless", "--autoplay", "--autoplay-levels", std::to_string(levels), "--seed",
                    std::to_string(seed), "--frames", ENOUGH_FRAMES, "--data-dir", data.path()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(data.file("autoplay.jsonl"));
    std::stringstream lines;
    lines << in.rdbuf();
    return lines.str();
}

int SavedInt(const TempDir& data, const std::string& key) {
    SQLite::Database db(data.file("prefs.db"), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "select value from prefs where key = ?");
    query.bind(1, key);
    return query.executeStep() ? std::stoi(query.getColumn(0).getString()) : 0;
}

std::vector<Json> Records(const std::string& lines) {
    std::vector<Json> records;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) records.push_back(Json::parse(line));
    return records;
}

TEST(AutoplayTest, AFreshGameWinsTheFirstThreeLevelsAtTheFirstTryAndStopsThere) {
    TempDir data;
    const std::vector<Json> records = Records(Autoplay(data, 3, 1));
    EXPECT_EQ(SavedInt(data, "LEVELS_PASSED_AMOUNT"), 3);
    EXPECT_EQ(SavedInt(data, "LAST_LEVEL"), 4);
    ASSERT_EQ(records.size(), 3u);
    int money = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Json& r = records[i];
        SCOPED_TRACE(r.dump());
        EXPECT_EQ(r["level"], i + 1);
        EXPECT_EQ(r["scene"], i + 1);
        EXPECT_EQ(r["try"], 1);
        EXPECT_EQ(r["result"], "win");
        EXPECT_GT(r["battleSeconds"].get<double>(), 0.0);
        EXPECT_GT(r["armyStrength"].get<double>(), 0.0);
        // The money carries from level to level; each win pays more than it cost.
        EXPECT_EQ(r["moneyBefore"], money);
        EXPECT_GT(r["moneyAfter"].get<int>(), money);
        money = r["moneyAfter"].get<int>();
    }
    // A new game's prices, read before the first purchase.
    EXPECT_EQ(records[0]["unitPrice"], 100);
    EXPECT_EQ(records[0]["cellPrice"], 300);
    // Each level after the first was bought into: a squad more than before.
    EXPECT_LT(records[0]["squads"].get<int>(), records[2]["squads"].get<int>());
    EXPECT_EQ(SavedInt(data, "MONEY_AMOUNT"), money);
}

TEST(AutoplayTest, TheSameSeedPlaysTheSameTries) {
    TempDir first, second, other;
    const std::string lines = Autoplay(first, 2, 5);
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(Autoplay(second, 2, 5), lines);
    EXPECT_NE(Autoplay(other, 2, 6), lines);
}

TEST(AutoplayTest, FlagsThatCannotGoTogetherAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* output;
    };
    TempDir data;
    data.write("play.script", "at 1 quit\n");
    const std::vector<Case> cases = {
        {{"--autoplay-levels", "3"}, "--autoplay-levels: needs --autoplay"},
        {{"--autoplay", "--input-script", data.file("play.script")}, "it cannot follow --input-script too"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--headless", "--data-dir", data.path()});
        const ProgramResult r = runProgram(args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace ironmarch::testing
