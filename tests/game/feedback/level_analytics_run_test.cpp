// The level analytics of real runs: the game program, headless, plays a
// build of two levels of its own (one an army of two soldiers wins, one it
// loses) over the shipped content, driven by an input script, and the two
// files in the data folder hold exactly the reports of both levels in order;
// a level opened on its own (--level) is the one reported.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/apps/ironmarch/run_program.h"
#include "two_level_content.h"

namespace game {
namespace {

using ironmarch::testing::ProgramResult;
using ironmarch::testing::runProgram;
using ironmarch::testing::TempDir;

std::vector<std::string> LinesOf(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(LevelAnalyticsRunTest, AWonAndALostLevelReportTheirStartBattleAndResultInOrder) {
    TempDir data;
    TempDir content;
    testing::MakeTwoLevelContent(content.path());
    // Level 1: the battle at 2 s is won by 9 s, the win panel's button shows
    // by 18 s; level 2: the battle at 23 s is lost by 36 s.
    data.write("play.script",
               "at 2 press-button BattleButton\n"
               "at 18 press-button Button\n"
               "at 23 press-button BattleButton\n"
               "at 38 quit\n");
    const ProgramResult run = runProgram({"--headless", "--content", content.path(), "--data-dir", data.path(),
                                          "--input-script", data.file("play.script")});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::vector<std::string> events = {
        R"({"name":"level","parameters":{"levelID":1,"state":"start"}})",
        R"({"name":"level_start","parameters":{"level_number":1}})",
        R"({"name":"level_finish","parameters":{"level_number":1,"result":"win"}})",
        R"({"name":"level","parameters":{"levelID":2,"state":"start"}})",
        R"({"name":"level_start","parameters":{"level_number":2}})",
        R"({"name":"level_finish","parameters":{"level_number":2,"result":"lose"}})",
    };
    EXPECT_EQ(LinesOf(data.file("analytics-events.jsonl")), events) << run.output;
    const std::vector<std::string> design = {
        R"({"event":"level:1:start"})", R"({"event":"level_start:1:complete"})", R"({"event":"level:1:complete"})",
        R"({"event":"level:2:start"})", R"({"event":"level_start:2:complete"})", R"({"event":"level:2:complete"})",
    };
    EXPECT_EQ(LinesOf(data.file("analytics-design.jsonl")), design);
}

TEST(LevelAnalyticsRunTest, ALevelOpenedOnItsOwnIsTheOneTheGameIsBuiltAround) {
    TempDir data;
    TempDir content;
    testing::MakeTwoLevelContent(content.path());
    const ProgramResult run = runProgram(
        {"--headless", "--content", content.path(), "--data-dir", data.path(), "--level", "2", "--frames", "180"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LinesOf(data.file("analytics-events.jsonl")),
              std::vector<std::string>{R"({"name":"level","parameters":{"levelID":2,"state":"start"}})"})
        << "level 2 opened alone restarts through the start-up scene, which loads it once";

    const ProgramResult outside = runProgram({"--headless", "--data-dir", data.path(), "--level", "40"});
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_NE(outside.output.find("--level 40: the build list has levels 1 to"), std::string::npos) << outside.output;
}

}  // namespace
}  // namespace game
