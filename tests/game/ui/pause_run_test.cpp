// The pause screen in real runs of the game program on the shipped first
// level: paused during the battle nothing moves and continue lets it go on;
// the switches set in one run are what the next run shows and stores.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

#include "tests/apps/ironmarch/run_program.h"

namespace game {
namespace {

using ironmarch::testing::ProgramResult;
using ironmarch::testing::runProgram;
using ironmarch::testing::TempDir;
using Json = nlohmann::json;

class PauseRunTest : public ::testing::Test {
protected:
    void Play(const std::string& script) {
        data_.write("play.script", script);
        const ProgramResult run =
            runProgram({"--headless", "--data-dir", data_.path(), "--input-script", data_.file("play.script")});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    Json Read(const std::string& name) const {
        std::ifstream in(data_.file(name));
        return Json::parse(in);
    }
    int Saved(const std::string& key) const {
        SQLite::Database db(data_.file("prefs.db"), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "select value from prefs where key = ?");
        query.bind(1, key);
        return query.executeStep() ? query.getColumn(0).getInt() : -1;
    }
    // The bodies' positions in a dump-battle file.
    Json Positions(const std::string& name) const {
        const Json battle = Read(name);
        Json out = Json::array();
        for (const Json& unit : battle["participants"]) out.push_back({unit["name"], unit["position"], unit["health"]});
        EXPECT_FALSE(out.empty()) << name;
        return out;
    }
    // The sprite of the image on the switch's icon in a scene dump.
    static std::string IconSprite(const Json& node, const std::string& button) {
        if (node.contains("name") && node["name"] == button)
            for (const Json& child : node["children"])
                if (child["name"] == "Icon")
                    for (const Json& c : child["components"])
                        if (c["type"] == "Image") return c["sprite"];
        for (const char* list : {"scenes", "objects", "children"})
            if (node.contains(list))
                for (const Json& item : node[list])
                    if (std::string found = IconSprite(item, button); !found.empty()) return found;
        return "";
    }

    TempDir data_;
};

TEST_F(PauseRunTest, PausedTheBattleStandsStillAndContinueLetsItGoOn) {
    // The first level's battle button shows once the two first squads are merged.
    Play(
        "at 1.5 drag-cell 0 3 0.4\n"
        "at 4 press-button BattleButton\n"
        "at 6.5 press-button PauseButton\n"
        "at 6.7 dump-battle " +
        data_.file("paused0.json") +
        "\n"
        "at 9.5 dump-battle " +
        data_.file("paused1.json") +
        "\n"
        "at 9.5 press-button Continue\n"
        "at 11.5 dump-battle " +
        data_.file("resumed.json") +
        "\n"
        "at 11.6 quit\n");
    EXPECT_EQ(Positions("paused0.json"), Positions("paused1.json")) << "nothing moves or is hit while paused";
    EXPECT_NE(Positions("paused1.json"), Positions("resumed.json")) << "the battle goes on after continue";
}

TEST_F(PauseRunTest, TheSwitchesOfOneRunAreStoredAndShownInTheNext) {
    Play(
        "at 1.5 press-button PauseButton\n"
        "at 2.5 press-button Sound\n"
        "at 2.7 press-button Vibration\n"
        "at 3 quit\n");
    EXPECT_EQ(Saved("IS_USE_AUDIO"), 0);
    EXPECT_EQ(Saved("IS_USE_VIBRO"), 0);

    Play(
        "at 1.5 press-button PauseButton\n"
        "at 2.5 dump " +
        data_.file("next.json") +
        "\n"
        "at 2.5 press-button Sound\n"
        "at 2.7 quit\n");
    const Json next = Read("next.json");
    EXPECT_EQ(IconSprite(next, "Sound"), "sound_off");
    EXPECT_EQ(IconSprite(next, "Vibration"), "vibration_off");
    EXPECT_EQ(Saved("IS_USE_AUDIO"), 1) << "switched on again";
    EXPECT_EQ(Saved("IS_USE_VIBRO"), 0);
}

}  // namespace
}  // namespace game
