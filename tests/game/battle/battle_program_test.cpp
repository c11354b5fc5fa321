// Battles as a player fights them: the real program, headless, on the small
// levels of tests/game/battle/fixtures/content, its save seeded with a board
// and a current level, driven by input scripts and read back through
// dump-battle and the saved store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"
#include "tests/apps/ironmarch/run_program.h"

namespace game::testing {
namespace {

using ironmarch::testing::ProgramResult;
using ironmarch::testing::runProgram;
using ironmarch::testing::TempDir;
using Json = nlohmann::json;

// The fixture's levels, by build index.
constexpr int DUEL = 1, HOPELESS = 2, CROSSFIRE = 3, SLEEPERS = 4;

// Without IRONMARCH_SOURCE_DIR the path starts at the working directory, so the test then has to
// be run from the root of the source tree.
std::string FixtureContent() {
    const char* source = std::getenv("IRONMARCH_SOURCE_DIR");
    return (std::filesystem::path(source ? source : ".") / "tests/game/battle/fixtures/content").string();
}

// A saved board of four cells, 0 and 1 open, with one soldier squad of
// `grade` on `cell`.
std::string Board(int cell, int grade) {
    // The tests compare this text with the saved one as a whole string, so keys, value types and
    // record order have to match what the game writes. Board(0, 1) gives cell 0 a unit of grade 1
    // and leaves cells 1 to 3 with no unit and grade -1.
    Json records = Json::array();
    for (int i = 0; i < 4; ++i)
        records.push_back({{"IsOpen", i < 2},
                           {"IsHaveUnit", i == cell},
                           {"Type", 0},
                           {"UnitGrade", i == cell ? grade : -1},
                           {"CellID", i}});
    // A braced pair that begins with a string becomes a JSON object, so this dumps {"Datas":[...]}
    // and not an array.
    return Json{{"Datas", records}}.dump();
}

using Store = std::map<std::string, std::string>;

// Each test seeds a store in its own folder, plays one script there and then reads the dumps and
// the store back. The store is opened and closed again inside Seed and inside Saved, so no test
// holds it open while the program runs on the same folder.
class BattleProgramTest : public ::testing::Test {
protected:
    // A save whose current level is `level` and whose board is `board`.
    static void Seed(const TempDir& data, int level, const std::string& board) {
        // Only the level and the board are written. Counters such as LEVELS_PASSED_AMOUNT stay
        // absent, which is why one victory is later expected to read exactly "1".
        engine::PrefsStore& prefs = engine::openPrefs(data.path());
        prefs.setInt(PrefsContainer::LAST_LEVEL, level);
        prefs.setString(PrefsContainer::CELLS_CONFIGURATION_DATA, board);
        engine::closePrefs();
    }
    void Seed(int level, const std::string& board) const { Seed(data_, level, board); }
    // Runs the game headless on this test's data folder with `script`.
    std::string Play(const std::string& script, const TempDir& data, int seed = 0) const {
        // The script goes into the data folder itself, so runs on different folders have separate
        // scripts and dumps.
        data.write("play.script", script);
        std::vector<std::string> args = {"--headless", "--content",      FixtureContent(),        "--data-dir",
                                         data.path(),  "--input-script", data.file("play.script")};
        // A seed of 0 means that no --seed argument is passed, so a test that needs a repeatable
        // battle has to give another number.
        if (seed != 0) args.insert(args.end(), {"--seed", std::to_string(seed)});
        const ProgramResult result = runProgram(args);
        // This is EXPECT and not ASSERT because a fatal assertion can't be used in a function that
        // returns a value. On failure the program's whole output is printed.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result.output;
    }
    std::string Play(const std::string& script) { return Play(script, data_); }
    // The whole saved store, values as texts.
    static Store Saved(const TempDir& data) {
        // A key missing from the store is left out of the map and not read as 0, so comparing two
        // maps also shows a key that was written for the first time.
        Store store;
        engine::PrefsStore& prefs = engine::openPrefs(data.path());
        for (const std::string& key :
             {PrefsContainer::LAST_LEVEL, PrefsContainer::LEVELS_PASSED_AMOUNT, PrefsContainer::MONEY_AMOUNT,
              PrefsContainer::CELLS_BOUGHT_AMOUNT, PrefsContainer::UNITS_BOUGHT_AMOUNT})
            if (prefs.hasKey(key)) store[key] = std::to_string(prefs.getInt(key));
        if (prefs.hasKey(PrefsContainer::CELLS_CONFIGURATION_DATA))
            store[PrefsContainer::CELLS_CONFIGURATION_DATA] = prefs.getString(PrefsContainer::CELLS_CONFIGURATION_DATA);
        engine::closePrefs();
        return store;
    }
    Store Saved() const { return Saved(data_); }
    Json Dump(const std::string& name) const {
        // Parsing throws when the dump is missing or empty, so a script that never reached its
        // dump line fails the test here.
        std::ifstream in(data_.file(name));
        return Json::parse(in);
    }
    // The participant of that name; null once it is gone (the dead are
    // removed about 3 s after they fall).
    static const Json* Find(const Json& dump, const std::string& name) {
        // The returned pointer points into `dump`, so the dump has to outlive it.
        for (const Json& p : dump["participants"])
            if (p["name"] == name) return &p;
        return nullptr;
    }
    static const Json& Participant(const Json& dump, const std::string& name) {
        if (const Json* found = Find(dump, name)) return *found;
        ADD_FAILURE() << "no participant " << name;
        // The fallback is static because the function returns a reference, which would dangle on a
        // local object.
        static const Json none = Json::object();
        return none;
    }
    static std::string DumpAt(float seconds, const TempDir& data, const std::string& name) {
        std::ostringstream line;
        // The stream prints 2.f as "2" and 1.5f as "1.5", giving a line such as "at 2 dump-battle
        // <folder>/start.json".
        line << "at " << seconds << " dump-battle " << data.file(name) << "\n";
        return line.str();
    }
    std::string DumpAt(float seconds, const std::string& name) const { return DumpAt(seconds, data_, name); }

    TempDir data_;
};

// The battle button once the panel has slid in.
const std::string START_BATTLE = "at 1.5 press-button BattleButton\n";

// The first dump comes half a second after the button at 1.5, when the squad has started and the
// enemy still idles. The second comes at 12, late enough for the fight and for the removal of the
// fallen.
TEST_F(BattleProgramTest, AGradeOneSquadBeatsOneEnemySoldierAndTheLevelCountsAsPassed) {
    Seed(DUEL, Board(0, 1));
    Play(START_BATTLE + DumpAt(2.f, "start.json") + DumpAt(12.f, "end.json") + "at 12.1 quit\n");
    const Json start = Dump("start.json");
    EXPECT_EQ(start["battleState"], "Battling");
    EXPECT_EQ(start["playerCount"], 2);
    EXPECT_EQ(Participant(start, "Body0")["state"], "PlayerUnitStartBattleState");
    EXPECT_EQ(Participant(start, "Enemy0")["state"], "PlayerUnitIdleState");

    const Json end = Dump("end.json");
    EXPECT_EQ(end["battleState"], "Finished");
    EXPECT_EQ(end["enemyCount"], 0);
    EXPECT_EQ(Find(end, "Enemy0"), nullptr) << "fallen and removed";
    EXPECT_EQ(end["dealtDamage"], 40) << "the enemy's whole health";
    // Anyone still listed has to be a player who celebrates; an enemy left over would fail the
    // team check.
    for (const Json& p : end["participants"]) {
        EXPECT_EQ(p["team"], "Player");
        EXPECT_EQ(p["state"], "PlayerUnitVictoryState");
    }
    // The seeded level 1 has become 2, while the board still holds the squad that was sent to
    // fight.
    const Store saved = Saved();
    EXPECT_EQ(saved.at(PrefsContainer::LEVELS_PASSED_AMOUNT), "1");
    EXPECT_EQ(saved.at(PrefsContainer::LAST_LEVEL), std::to_string(DUEL + 1));
    EXPECT_EQ(saved.at(PrefsContainer::CELLS_CONFIGURATION_DATA), Board(0, 1)) << "the army as it went to battle";
}

// The store is read before the run and compared as a whole afterwards. A defeat therefore may
// neither change the level or the board nor create a counter that was absent.
TEST_F(BattleProgramTest, AHopelessBattleEndsInDefeatAndWritesNothing) {
    Seed(HOPELESS, Board(0, 0));
    const Store before = Saved();
    Play(START_BATTLE + DumpAt(14.f, "end.json") + "at 14.1 quit\n");
    const Json end = Dump("end.json");
    EXPECT_EQ(end["battleState"], "Finished");
    EXPECT_EQ(end["playerCount"], 0);
    EXPECT_EQ(Participant(end, "Brute")["state"], "PlayerUnitVictoryState");
    EXPECT_EQ(Saved(), before);
}

// With both sides at 0, the empty enemy side decides: the level is counted as passed once and the
// current level goes from 3 to 4.
TEST_F(BattleProgramTest, TheLastEnemyAndTheLastPlayerFallingInOneFrameDecideOnce) {
    Seed(CROSSFIRE, Board(0, 0));
    Play(START_BATTLE + DumpAt(9.f, "end.json") + "at 9.1 quit\n");
    const Json end = Dump("end.json");
    EXPECT_EQ(end["battleState"], "Finished");
    EXPECT_EQ(end["playerCount"], 0);
    EXPECT_EQ(end["enemyCount"], 0);
    EXPECT_TRUE(end["participants"].empty()) << "both fell and were removed";
    const Store saved = Saved();
    EXPECT_EQ(saved.at(PrefsContainer::LEVELS_PASSED_AMOUNT), "1") << "a victory, counted once";
    EXPECT_EQ(saved.at(PrefsContainer::LAST_LEVEL), std::to_string(CROSSFIRE + 1));
}

TEST_F(BattleProgramTest, ASleeperNobodyDisturbsStaysIdleWhileAZoneWakesItsMembers) {
    // The squad stands on cell 1, the other open cell, and not on cell 0 as in the other battles.
    Seed(SLEEPERS, Board(1, 1));
    Play(START_BATTLE + DumpAt(3.f, "start.json") + DumpAt(16.f, "end.json") + "at 16.1 quit\n");
    const Json start = Dump("start.json");
    const Json end = Dump("end.json");
    EXPECT_EQ(end["battleState"], "Battling") << "the sleepers are still there";
    for (const char* sleeper : {"Sleeper", "Rear"}) {
        SCOPED_TRACE(sleeper);
        EXPECT_EQ(Participant(end, sleeper)["state"], "PlayerUnitIdleState");
        // Positions are compared exactly, so a sleeper that moved at all between 3 s and 16 s
        // fails here.
        EXPECT_EQ(Participant(end, sleeper)["position"], Participant(start, sleeper)["position"]);
    }
    // The army fought the front soldier; its zone sent the flank one in.
    const Json* front = Find(end, "Front");
    // By 16 s the front soldier may have been removed already or may still be lying there, so both
    // outcomes are accepted.
    EXPECT_TRUE(!front || (*front)["dead"].get<bool>());
    EXPECT_NE(Participant(end, "Flank")["state"], "PlayerUnitIdleState");
    EXPECT_NE(Participant(end, "Flank")["position"], Participant(start, "Flank")["position"]);
}

// The first run proves that the money and the press do buy a cell. Without it, the missing
// purchase in the second part could just as well mean a press that hit nothing.
TEST_F(BattleProgramTest, TheBoardIsClosedOnceTheBattleStarts) {
    // The cell button's screen position buys a cell on the board...
    const std::string money = "at 1 hold 1 0.2\n";
    const std::string cellButton = "at 2 press 270 816\nat 2.05 release\n";
    Seed(DUEL, Board(0, 1));
    Play(money + cellButton + "at 2.5 quit\n");
    EXPECT_EQ(Saved()[PrefsContainer::CELLS_BOUGHT_AMOUNT], "1");

    // ...and after the battle button it buys and saves nothing: the store is
    // as it is after the same battle without the press.
    TempDir pressed, untouched;
    // Both folders start from the same save and both runs use seed 11. The scripts differ only in
    // the press at 2 s, half a second after the battle button, so a difference between the stores
    // can come only from that press.
    for (const TempDir* data : {&pressed, &untouched}) Seed(*data, DUEL, Board(0, 1));
    Play(money + START_BATTLE + cellButton + "at 4 quit\n", pressed, 11);
    Play(money + START_BATTLE + "at 4 quit\n", untouched, 11);
    const Store afterPress = Saved(pressed);
    EXPECT_EQ(afterPress, Saved(untouched));
    // The key has to be absent, not merely 0: nothing was ever written for it.
    EXPECT_EQ(afterPress.count(PrefsContainer::CELLS_BOUGHT_AMOUNT), 0u);
    EXPECT_EQ(afterPress.at(PrefsContainer::CELLS_CONFIGURATION_DATA), Board(0, 1));
}

TEST_F(BattleProgramTest, TheSameSeedAndScriptFightTheSameBattleSecondBySecond) {
    TempDir first, second;
    for (const TempDir* data : {&first, &second}) {
        Seed(*data, SLEEPERS, Board(1, 1));
        std::string script = START_BATTLE;
        // The thirteen dumps at seconds 2 to 14 let a divergence show up at the second in which it
        // begins, not just in the final result.
        for (int s = 2; s <= 14; ++s)
            script += DumpAt(static_cast<float>(s), *data, "second" + std::to_string(s) + ".json");
        Play(script + "at 14.1 quit\n", *data, 7);
    }
    int moving = 0;
    for (int s = 2; s <= 14; ++s) {
        SCOPED_TRACE("second " + std::to_string(s));
        const std::string name = "second" + std::to_string(s) + ".json";
        std::ifstream a(first.file(name)), b(second.file(name));
        const Json ja = Json::parse(a), jb = Json::parse(b);
        EXPECT_EQ(ja, jb);
        // Two frozen battles would also be equal, so the test counts the seconds in which the
        // participants changed. Seconds 3 to 14 give 12 comparisons, of which at least 10 must
        // differ.
        if (s > 2) {
            std::ifstream previous(first.file("second" + std::to_string(s - 1) + ".json"));
            moving += Json::parse(previous)["participants"] != ja["participants"];
        }
    }
    EXPECT_GE(moving, 10) << "the battle moved on from second to second";
}

}  // namespace
}  // namespace game::testing
