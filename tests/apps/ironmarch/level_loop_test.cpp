// A level from board to board as a player plays it: headless runs of the real
// program on a fresh data folder, the battle won or lost, the result panel's
// button, the rocket strike and its stock, checked through the saved store and
// state dumps.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

#include "tests/apps/ironmarch/run_program.h"

namespace ironmarch::testing {
namespace {

using Json = nlohmann::json;

// The level reward on a new game: R + 92 x levels passed + 100, R drawn from
// the integers 85 to 99.
constexpr int REWARD_LOW = 85 + 100;
constexpr int REWARD_HIGH = 99 + 100;

class LevelLoopTest : public ::testing::Test {
protected:
    void play(const std::string& script, const std::vector<std::string>& extra = {}) {
        data_.write("play.script", script);
        std::vector<std::string> args{"--headless", "--data-dir", data_.path(), "--input-script",
                                      data_.file("play.script")};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramResult r = runProgram(args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    // The first plays of levels 1 and 2 teach merging and buying and hold the
    // rocket back: the store of a player who passed both tutorials in
    // earlier runs and still has the board of a new game.
    void passTheBoardTutorials() const {
        SQLite::Database db(data_.file("prefs.db"), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)");
        db.exec("INSERT INTO prefs (key, value) VALUES ('1IS_TUTORIAL_PASSED', 1), ('2IS_TUTORIAL_PASSED', 1)");
    }
    std::string saved(const std::string& key) const {
        SQLite::Database db(data_.file("prefs.db"), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "select value from prefs where key = ?");
        query.bind(1, key);
        return query.executeStep() ? query.getColumn(0).getString() : std::string();
    }
    int savedInt(const std::string& key) const {
        const std::string value = saved(key);
        return value.empty() ? 0 : std::stoi(value);
    }
    // The saved squads: cell index to (kind, grade).
    std::map<int, std::pair<int, int>> savedBoard() const {
        std::map<int, std::pair<int, int>> board;
        const std::string text = saved("CELLS_CONFIGURATION_DATA");
        if (text.empty()) return board;
        const Json cells = Json::parse(text);
        const auto datas = cells.find("Datas");
        if (datas == cells.end() || !datas->is_array()) return board;
        for (const Json& cell : *datas)
            if (cell.at("IsHaveUnit").get<bool>())
                board[cell.at("CellID").get<int>()] = {cell.at("Type").get<int>(), cell.at("UnitGrade").get<int>()};
        return board;
    }
    Json dump(const std::string& name) const {
        std::ifstream in(data_.file(name));
        return Json::parse(in);
    }
    // The build index of the level scene in a scene dump.
    static int loadedLevel(const Json& sceneDump) {
        for (const Json& scene : sceneDump["scenes"])
            if (scene["buildIndex"].get<int>() >= 0) return scene["buildIndex"].get<int>();
        return -1;
    }
    // The rocket stock shown on the battle panel in a scene dump.
    static std::string shownRockets(const Json& sceneDump) {
        for (const Json& scene : sceneDump["scenes"])
            for (const Json& root : scene["objects"])
                if (const Json* count = find(root, {"BattlePanel", "AbilityView", "Count"}))
                    for (const Json& c : (*count)["components"])
                        if (c["type"] == "Text") return c["text"].get<std::string>();
        ADD_FAILURE() << "no rocket stock on the battle panel";
        return {};
    }
    static const Json* find(const Json& object, const std::vector<std::string>& names, std::size_t at = 0) {
        if (object.contains("name") && object["name"] == names[at]) {
            if (at + 1 == names.size()) return &object;
            for (const Json& child : object["children"])
                if (const Json* found = find(child, names, at + 1)) return found;
        }
        if (at == 0 && object.contains("children"))
            for (const Json& child : object["children"])
                if (const Json* found = find(child, names)) return found;
        return nullptr;
    }
    // Health of every enemy participant of a battle dump, the fallen ones
    // included, by name (tower soldiers are no participants).
    static std::map<std::string, float> enemyHealth(const Json& battle) {
        std::map<std::string, float> health;
        for (const Json& p : battle["participants"])
            if (p["team"] == "Enemy" && (p["inBattle"].get<bool>() || p["dead"].get<bool>()) && !p["health"].is_null())
                health[p["name"].get<std::string>()] = p["health"].get<float>();
        return health;
    }

    TempDir data_;
};

// Level 1 is won by the two starting soldiers, merged as its tutorial asks;
// the button is pressed twice.
TEST_F(LevelLoopTest, AWonLevelPaysTheRewardOnceAndTheButtonLoadsTheNextLevel) {
    play(
        "at 1.5 drag-cell 0 3 0.4\n"
        "at 4 press-button BattleButton\n"
        "at 60 dump-battle " +
        data_.file("end.json") +
        "\n"
        "at 62 press-button Button\n"
        "at 62.05 press-button Button\n"
        "at 66 dump " +
        data_.file("next.json") + "\nquit\n");
    EXPECT_EQ(dump("end.json")["battleState"], "Finished");
    EXPECT_EQ(dump("end.json")["enemyCount"], 0);
    const int money = savedInt("MONEY_AMOUNT");
    EXPECT_GE(money, REWARD_LOW);
    EXPECT_LE(money, REWARD_HIGH);
    EXPECT_EQ(savedInt("LEVELS_PASSED_AMOUNT"), 1);
    EXPECT_EQ(savedInt("LAST_LEVEL"), 2);
    EXPECT_EQ(loadedLevel(dump("next.json")), 2);
}

// The starting army against the last level: a defeat after a little damage.
TEST_F(LevelLoopTest, ALostLevelPaysTheDamageShareAndTheButtonReloadsTheSameLevel) {
    play(
        "at 4 press-button BattleButton\n"
        "at 80 dump-battle " +
            data_.file("end.json") +
            "\n"
            "at 84 press-button Button\n"
            "at 84.05 press-button Button\n"
            "at 88 dump " +
            data_.file("again.json") + "\nquit\n",
        {"--level", "12"});
    const Json end = dump("end.json");
    ASSERT_EQ(end["battleState"], "Finished");
    ASSERT_GT(end["enemyCount"].get<int>(), 0);
    const float share = end["dealtDamage"].get<float>() / end["totalEnemyHealth"].get<float>();
    ASSERT_GT(share, 0.f);
    const int money = savedInt("MONEY_AMOUNT");
    EXPECT_GE(money, static_cast<int>(share * static_cast<float>(REWARD_LOW)));
    EXPECT_LE(money, static_cast<int>(share * static_cast<float>(REWARD_HIGH)));
    EXPECT_EQ(savedInt("LEVELS_PASSED_AMOUNT"), 0);
    EXPECT_EQ(savedInt("LAST_LEVEL"), 12);
    EXPECT_EQ(loadedLevel(dump("again.json")), 12);
}

// Level 1's lone rifleman of the second group stands at z 42, twenty units
// from the first group; a strike on him is compared with the same run
// without it (runs replay exactly).
TEST_F(LevelLoopTest, ARocketHitsExactlyTheEnemiesInsideItsRadiusAndATapOnAButtonFiresNothing) {
    passTheBoardTutorials();
    const std::string start = "at 4 press-button BattleButton\n";
    const std::string after = "at 14.5 dump-battle " + data_.file("after.json") + "\nquit\n";
    play(start + "at 13 dump-battle " + data_.file("before.json") + "\n" + after);
    const auto untouched = enemyHealth(dump("after.json"));
    const auto before = enemyHealth(dump("before.json"));
    play(start + "at 13 tap-world -1 42\n" + after);
    const auto struck = enemyHealth(dump("after.json"));
    ASSERT_EQ(struck.size(), untouched.size());
    int hit = 0;
    for (const auto& [name, health] : untouched) {
        if (name.rfind("RiflemanB", 0) == 0) {
            EXPECT_LT(struck.at(name), health) << name;
            ++hit;
        } else {
            EXPECT_EQ(struck.at(name), health) << name;
        }
    }
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(before.size(), untouched.size());

    // The pause button over the same ground: the pause screen opens, no rocket
    // leaves the stock and nothing is hit.
    play(start + "at 13 press-button PauseButton\nat 13.1 dump " + data_.file("paused.json") + "\n" + after);
    EXPECT_EQ(shownRockets(dump("paused.json")), "1");
    EXPECT_EQ(enemyHealth(dump("after.json")).at("RiflemanB0"), untouched.at("RiflemanB0"));
}

// One rocket charges in 8 s of game time, the stock holds two. Space runs the
// game five times faster with the developer tools on.
TEST_F(LevelLoopTest, TheRocketStockChargesOnScaledTimeAndStopsAtFull) {
    passTheBoardTutorials();
    std::string script = "at 4 press-button BattleButton\n";
    for (const double at : {4.1, 11.5, 12.5, 20.5, 40.0})
        script += "at " + std::to_string(at) + " dump " +
                  data_.file("stock" + std::to_string(std::lround(at * 10)) + ".json") + "\n";
    play(script + "quit\n");
    EXPECT_EQ(shownRockets(dump("stock41.json")), "0");
    EXPECT_EQ(shownRockets(dump("stock115.json")), "0");
    EXPECT_EQ(shownRockets(dump("stock125.json")), "1");
    EXPECT_EQ(shownRockets(dump("stock205.json")), "2");
    EXPECT_EQ(shownRockets(dump("stock400.json")), "2");

    play("at 4 press-button BattleButton\nat 4.05 key Space\nat 6 dump " + data_.file("fast.json") + "\nquit\n",
         {"--cheats"});
    EXPECT_EQ(shownRockets(dump("fast.json")), "1");
}

// Every level once and then the first level of the cycle, each won by an army
// grown on the board between the battles: developer money, three squads
// bought and every pair merged, one action per run since a new kind or grade
// opens the new-unit panel over the board.
TEST_F(LevelLoopTest, AFreshGameWinsEveryLevelThenWrapsToTheCycleStartWithTheBoardCarriedOver) {
    constexpr int LAST_SCENE = 20;
    constexpr int CYCLE_START = 11;
    play("at 1.5 drag-cell 0 3 0.4\nat 2.5 quit\n");
    for (int passed = 0; passed <= LAST_SCENE; ++passed) {
        const int scene = passed < LAST_SCENE ? passed + 1 : CYCLE_START;
        SCOPED_TRACE("level scene " + std::to_string(scene));
        if (passed > 0)
            for (int bought = 0; bought < 3; ++bought)
                play("at 1.5 hold 1 0.2\nat 2.2 press-button BuyUnitButton\nat 2.6 quit\n");
        for (auto board = savedBoard();;) {
            std::optional<std::pair<int, int>> pair;
            for (auto a = board.begin(); a != board.end() && !pair; ++a)
                for (auto b = std::next(a); b != board.end() && !pair; ++b)
                    if (a->second == b->second) pair.emplace(a->first, b->first);
            if (!pair) break;
            play("at 1.5 drag-cell " + std::to_string(pair->first) + " " + std::to_string(pair->second) +
                 " 0.4\nat 3 quit\n");
            const auto merged = savedBoard();
            ASSERT_LT(merged.size(), board.size()) << "the merge of cells " << pair->first << " and " << pair->second;
            board = merged;
        }
        const auto army = savedBoard();
        ASSERT_FALSE(army.empty());
        // The third level's rocket tutorial holds the battle until its spot is touched.
        const std::string touchTheRocketSpot = scene == 3 ? "at 6 press-world -0.5 -0.45 18\nat 6.05 release\n" : "";
        play("at 1.5 dump " + data_.file("board.json") +
             "\n"
             "at 1.6 press-button BattleButton\n" +
             touchTheRocketSpot + "at 150 dump-battle " + data_.file("end.json") +
             "\n"
             "at 152 press-button Button\nat 156 quit\n");
        EXPECT_EQ(loadedLevel(dump("board.json")), scene);
        const Json end = dump("end.json");
        ASSERT_EQ(end["enemyCount"], 0) << "lost with " << army.size() << " squads";
        EXPECT_EQ(savedInt("LEVELS_PASSED_AMOUNT"), passed + 1);
        EXPECT_EQ(savedInt("LAST_LEVEL"), scene < LAST_SCENE ? scene + 1 : CYCLE_START);
        EXPECT_EQ(savedBoard(), army);
    }
}

}  // namespace
}  // namespace ironmarch::testing
