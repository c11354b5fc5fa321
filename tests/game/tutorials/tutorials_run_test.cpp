// The first levels' tutorials in headless runs of the game program on the
// shipped levels, driven by input scripts through the player's input path
// and checked through scene dumps, battle dumps and the saved store.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

#include "tests/apps/ironmarch/run_program.h"

namespace game {
namespace {

using ironmarch::testing::ProgramResult;
using ironmarch::testing::runProgram;
using ironmarch::testing::TempDir;
using Json = nlohmann::json;

// The rocket tutorial's spot on the third level, on the ground.
constexpr float SPOT_X = -0.5f, GROUND_Y = -0.45f, SPOT_Z = 18.f;

class TutorialsRunTest : public ::testing::Test {
protected:
    void Play(const std::string& script, const std::vector<std::string>& extra = {}) {
        data_.write("play.script", script);
        std::vector<std::string> args{"--headless", "--data-dir", data_.path(), "--input-script",
                                      data_.file("play.script")};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramResult run = runProgram(args);
        output_ = run.output;
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    std::string Dump(const std::string& name, double at) const {
        return "at " + std::to_string(at) + " dump " + data_.file(name) + "\n";
    }
    std::string DumpBattle(const std::string& name, double at) const {
        return "at " + std::to_string(at) + " dump-battle " + data_.file(name) + "\n";
    }
    Json Read(const std::string& name) const {
        std::ifstream in(data_.file(name));
        return Json::parse(in);
    }
    // The stored text under `key`; empty when nothing is stored.
    std::string Saved(const std::string& key) const {
        SQLite::Database db(data_.file("prefs.db"), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "select value from prefs where key = ?");
        query.bind(1, key);
        return query.executeStep() ? query.getColumn(0).getString() : std::string();
    }
    // The first object named `child` under the first object named `parent`.
    static const Json& Object(const Json& dump, const std::string& parent, const std::string& child) {
        const Json* found = FindNamed(dump, parent);
        if (found) found = FindNamed(*found, child);
        static const Json none = Json::object();
        EXPECT_NE(found, nullptr) << parent << "/" << child;
        return found ? *found : none;
    }
    static bool Active(const Json& dump, const std::string& parent, const std::string& child) {
        return Object(dump, parent, child).value("active", false);
    }
    static Json Rect(const Json& dump, const std::string& parent, const std::string& child, const char* field) {
        for (const Json& c : Object(dump, parent, child).value("components", Json::array()))
            if (c["type"] == "RectTransform") return c[field];
        return Json();
    }
    // Whether any object of the dump has a component of this class.
    static bool HasComponent(const Json& node, const std::string& type) {
        if (node.is_object() && node.contains("components"))
            for (const Json& c : node["components"])
                if (c["type"] == type) return true;
        for (const char* list : {"scenes", "objects", "children"})
            if (node.is_object() && node.contains(list))
                for (const Json& item : node[list])
                    if (HasComponent(item, type)) return true;
        return false;
    }
    // Where every body stands and how much health it has, in a battle dump.
    Json Bodies(const std::string& name) const {
        const Json battle = Read(name);
        Json out = Json::array();
        for (const Json& unit : battle["participants"]) out.push_back({unit["position"], unit["health"]});
        EXPECT_FALSE(out.empty()) << name;
        return out;
    }

    TempDir data_;
    std::string output_;

private:
    static const Json* FindNamed(const Json& node, const std::string& name) {
        for (const char* list : {"scenes", "objects", "children"})
            if (node.is_object() && node.contains(list))
                for (const Json& item : node[list]) {
                    if (item.value("name", "") == name) return &item;
                    if (const Json* found = FindNamed(item, name)) return found;
                }
        return nullptr;
    }
};

TEST_F(TutorialsRunTest, OnAFreshStartTheFingerDragsUntilTheFirstMergeAndNeverShowsAgain) {
    Play(Dump("start.json", 1.5) + Dump("later.json", 1.8) + "at 2 drag-cell 0 3 0.4\n" + Dump("drag.json", 2.2) +
         Dump("merged.json", 3) + "at 3.2 quit\n");
    const Json start = Read("start.json");
    EXPECT_TRUE(Active(start, "TutorialFingerPanel", "Finger"));
    EXPECT_NE(Rect(start, "TutorialFingerPanel", "Finger", "position"),
              Rect(Read("later.json"), "TutorialFingerPanel", "Finger", "position"))
        << "the finger moves from one squad to the other";
    EXPECT_EQ(Rect(start, "BattleSlot", "BattleButton", "scale"), Json({0.0, 0.0})) << "no battle before the merge";
    EXPECT_FALSE(Active(start, "BattlePanel", "AbilityView")) << "no rocket on the first level's first play";
    EXPECT_FALSE(Active(Read("drag.json"), "TutorialFingerPanel", "Finger")) << "a drag hides the finger";

    const Json merged = Read("merged.json");
    EXPECT_FALSE(Active(merged, "TutorialFingerPanel", "Finger"));
    EXPECT_TRUE(Active(merged, "BattleSlot", "AttackButtonFinger"));
    EXPECT_NEAR(Rect(merged, "BattleSlot", "BattleButton", "scale")[0].get<float>(), 0.55f, 1e-4f);
    EXPECT_EQ(Saved("1IS_TUTORIAL_PASSED"), "1");

    Play(Dump("again.json", 2.5) + "at 2.6 quit\n");
    const Json again = Read("again.json");
    EXPECT_FALSE(Active(again, "TutorialFingerPanel", "Finger"));
    EXPECT_FALSE(Active(again, "BattleSlot", "AttackButtonFinger"));
    EXPECT_NEAR(Rect(again, "BattleSlot", "BattleButton", "scale")[0].get<float>(), 0.55f, 1e-4f);
    EXPECT_TRUE(Active(again, "BattlePanel", "AbilityView"));
}

// A squad moved to an empty cell: the gesture starts over after its pause;
// a squad dragged onto the destroy place stays, sales being closed on the
// level that teaches merging.
TEST_F(TutorialsRunTest, ADropOnACellRestartsTheGestureAndNoSquadIsSold) {
    Play("at 1.5 drag-cell 0 1 0.3\n" + Dump("moved.json", 2.2) + Dump("restarted.json", 3.2) +
         "at 3.5 drag-cell-destroy 1 0.3\nat 4.5 quit\n");
    EXPECT_FALSE(Active(Read("moved.json"), "TutorialFingerPanel", "Finger")) << "within the pause after the drop";
    EXPECT_TRUE(Active(Read("restarted.json"), "TutorialFingerPanel", "Finger"));
    const Json cells = Json::parse(Saved("CELLS_CONFIGURATION_DATA"))["Datas"];
    int squads = 0;
    for (const Json& cell : cells) squads += cell["IsHaveUnit"].get<bool>();
    EXPECT_EQ(squads, 2);
    EXPECT_EQ(Saved("1IS_TUTORIAL_PASSED"), "");
}

TEST_F(TutorialsRunTest, TheBuyingFingerStaysThroughARefusedPurchaseAndGoesWithTheFirstSquadBought) {
    Play(Dump("start.json", 1.5) + "at 1.6 press-button BuyUnitButton\n" + Dump("refused.json", 1.8) +
             "at 2 hold 1 0.2\nat 2.5 press-button BuyUnitButton\n" + Dump("bought.json", 2.8) + "at 2.9 quit\n",
         {"--level", "2"});
    EXPECT_TRUE(Active(Read("start.json"), "UnitSlot", "BuyUnitFinger"));
    EXPECT_TRUE(Active(Read("refused.json"), "UnitSlot", "BuyUnitFinger")) << "no money, no squad";
    EXPECT_FALSE(Active(Read("bought.json"), "UnitSlot", "BuyUnitFinger"));
    EXPECT_EQ(Saved("UNITS_BOUGHT_AMOUNT"), "1");
    EXPECT_EQ(Saved("2IS_TUTORIAL_PASSED"), "1");
}

// Four seconds into the battle the game stops under a finger on the spot; a
// touch 1.6 units off it does nothing, one 1.4 units off fires the rocket
// there and the game goes on.
TEST_F(TutorialsRunTest, TheRocketFiresOnlyOnTheMarkedSpotAndTheGameWaitsForIt) {
    auto touch = [&](double at, float offset) {
        return "at " + std::to_string(at) + " press-world " + std::to_string(SPOT_X + offset) + " " +
               std::to_string(GROUND_Y) + " " + std::to_string(SPOT_Z) + "\nat " + std::to_string(at + 0.05) +
               " release\n";
    };
    Play("at 1.5 press-button BattleButton\n" + Dump("paused.json", 6) + DumpBattle("still0.json", 6) +
             touch(6.2, 1.6f) + DumpBattle("still1.json", 6.5) + Dump("missed.json", 6.5) + touch(6.6, 1.4f) +
             Dump("fired.json", 6.75) + DumpBattle("going.json", 7.5) + "at 7.6 quit\n",
         {"--level", "3"});
    const Json paused = Read("paused.json");
    EXPECT_TRUE(Active(paused, "TutorialFingerPanel", "Finger"));
    EXPECT_FALSE(Object(paused, "UIRoot", "BattlePanel").value("active", true)) << "every panel hidden";
    EXPECT_EQ(Bodies("still0.json"), Bodies("still1.json")) << "the game waits for the touch";
    EXPECT_FALSE(HasComponent(Read("missed.json"), "FlyingRocketMesh"));

    const Json fired = Read("fired.json");
    EXPECT_TRUE(HasComponent(fired, "FlyingRocketMesh"));
    EXPECT_FALSE(Active(fired, "TutorialFingerPanel", "Finger"));
    EXPECT_TRUE(Object(fired, "UIRoot", "BattlePanel").value("active", false));
    EXPECT_TRUE(Active(fired, "BattlePanel", "AbilityView"));
    EXPECT_NE(Bodies("still1.json"), Bodies("going.json"));
    EXPECT_EQ(Saved("3IS_TUTORIAL_PASSED"), "1");
}

// The boss level's tutorial plays the introduction (game time stopped, every
// panel hidden) at each play of the level: it is never recorded as passed.
TEST_F(TutorialsRunTest, TheBossTutorialIntroducesTheBossAtEveryPlayOfItsLevel) {
    const std::string script = "at 1.5 press-button BattleButton\n" + Dump("cutscene.json", 4.5) +
                               DumpBattle("still0.json", 4.5) + DumpBattle("still1.json", 5) +
                               Dump("after.json", 9) + "at 9.1 quit\n";
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play == 0 ? "first play" : "second play");
        Play(script, {"--level", "5"});
        EXPECT_FALSE(Object(Read("cutscene.json"), "UIRoot", "BattlePanel").value("active", true));
        EXPECT_EQ(Bodies("still0.json"), Bodies("still1.json"));
        EXPECT_TRUE(Object(Read("after.json"), "UIRoot", "BattlePanel").value("active", false));
        EXPECT_EQ(Saved("4IS_TUTORIAL_PASSED"), "");
    }
}

}  // namespace
}  // namespace game
