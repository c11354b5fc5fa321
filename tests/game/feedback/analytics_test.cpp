// The level analytics and their two files: the exact lines of every report,
// written at once, the data folder of the store, and folders that cannot be
// written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/feedback/analytics_system.h"
#include "game/feedback/design_analytics_file.h"
#include "game/feedback/event_analytics_file.h"
#include "tests/support/temp_prefs.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Runs AnalyticsSystem against real folders on disk and reads back the two JSON-lines files it
// leaves there. The same call goes to an event file and a design file, which keep different parts
// of it, so tests compare both. The fixture gives each test an empty folder, and Make builds a
// system over it with both services. The files are read while the system is often still alive, so
// a line held back in a buffer would fail the comparison.
std::vector<std::string> LinesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("analytics_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The files are appended to, so lines left by an aborted run with the same name would add
        // to the counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The system takes ownership of both services. Calling this twice on one folder stands for two
    // runs of the game.
    std::unique_ptr<AnalyticsSystem> Make(const fs::path& folder) {
        return std::make_unique<AnalyticsSystem>(std::make_unique<EventAnalyticsFile>(folder),
                                                 std::make_unique<DesignAnalyticsFile>(folder));
    }

    fs::path dir;
};

TEST_F(AnalyticsTest, ALostLevelAndItsRestartGiveTheseLinesInOrder) {
    auto analytics = Make(dir);
    analytics->LevelEvent(4, LevelState::start);
    analytics->SendLevelStart(4, LevelState::complete);
    analytics->SendLevelFinish(4, false, LevelState::complete);
    analytics->LevelEvent(4, LevelState::start);
    const std::vector<std::string> events = {
        R"({"name":"level","parameters":{"levelID":4,"state":"start"}})",
        R"({"name":"level_start","parameters":{"level_number":4}})",
        R"({"name":"level_finish","parameters":{"level_number":4,"result":"lose"}})",
        R"({"name":"level","parameters":{"levelID":4,"state":"start"}})",
    };
    // The start call's state does not reach this file, while the finish call's win or lose does.
    EXPECT_EQ(LinesOf(dir / "analytics-events.jsonl"), events) << "each event is sent at once";

    analytics->SendLevelFinish(5, true, LevelState::complete);
    EXPECT_EQ(LinesOf(dir / "analytics-events.jsonl").back(),
              R"({"name":"level_finish","parameters":{"level_number":5,"result":"win"}})");
    // The design file is the reverse: it keeps the state and drops the result, so the lost level 4
    // and the won level 5 both read "complete".
    const std::vector<std::string> design = {
        R"({"event":"level:4:start"})", R"({"event":"level_start:4:complete"})", R"({"event":"level:4:complete"})",
        R"({"event":"level:4:start"})", R"({"event":"level:5:complete"})",
    };
    EXPECT_EQ(LinesOf(dir / "analytics-design.jsonl"), design);

    // A later run appends.
    Make(dir)->LevelEvent(6, LevelState::start);
    // Five lines from the calls above plus one from the new system; a file truncated on opening
    // would hold 1.
    EXPECT_EQ(LinesOf(dir / "analytics-events.jsonl").size(), 6u);
    EXPECT_EQ(LinesOf(dir / "analytics-design.jsonl").size(), 6u);
}

TEST_F(AnalyticsTest, TheGameSetUpWritesIntoTheStoresFolderAndAnAbsentServiceIsSkipped) {
    {
        // The inner scope closes this store again, which the last case of the test depends on.
        testsupport::TempPrefs prefs("analytics_store");
        AnalyticsSystem().SendLevelStart(2, LevelState::complete);
        EXPECT_EQ(LinesOf(prefs.dir() / "analytics-events.jsonl"),
                  std::vector<std::string>{R"({"name":"level_start","parameters":{"level_number":2}})"});
        EXPECT_EQ(LinesOf(prefs.dir() / "analytics-design.jsonl"),
                  std::vector<std::string>{R"({"event":"level_start:2:complete"})"});
    }
    // With the event service null, the design line is still written and no event file is created.
    AnalyticsSystem(nullptr, std::make_unique<DesignAnalyticsFile>(dir)).LevelEvent(1, LevelState::start);
    EXPECT_EQ(LinesOf(dir / "analytics-design.jsonl"), std::vector<std::string>{R"({"event":"level:1:start"})"});
    EXPECT_FALSE(fs::exists(dir / "analytics-events.jsonl"));
    AnalyticsSystem noStore;  // no store open: no services, nothing happens
    noStore.LevelEvent(1, LevelState::start);
}

TEST_F(AnalyticsTest, AFolderThatCannotBeWrittenWarnsOncePerFileAndTheGameGoesOn) {
    // A regular file used as the folder makes every open below it fail, whatever rights the user
    // has.
    const fs::path notAFolder = dir / "file";
    std::ofstream(notAFolder) << "x";
    ::testing::internal::CaptureStderr();
    {
        auto analytics = Make(notAFolder);
        // Six reports reach each file, yet one warning per file is expected.
        for (int i = 0; i < 3; ++i) {
            analytics->LevelEvent(1, LevelState::start);
            analytics->SendLevelFinish(1, true, LevelState::complete);
        }
    }
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = warnings.find(what); at != std::string::npos; at = warnings.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("analytics-events.jsonl: cannot write analytics"), 1u) << warnings;
    EXPECT_EQ(count("analytics-design.jsonl: cannot write analytics"), 1u) << warnings;
}

}  // namespace
}  // namespace game
