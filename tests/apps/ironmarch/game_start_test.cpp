// The game as a player starts it: headless runs of the real program on a
// fresh data folder, driven by input scripts, checked through the saved store
// and state dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

#include "tests/apps/ironmarch/run_program.h"

namespace ironmarch::testing {
namespace {

using Json = nlohmann::json;

class GameStartTest : public ::testing::Test {
protected:
    // Runs the game headless on this test's data folder with `script`.
    void play(const std::string& script) {
        data_.write("play.script", script);
        const ProgramResult r =
            runProgram({"--headless", "--data-dir", data_.path(), "--input-script", data_.file("play.script")});
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    std::string saved(const std::string& key) const {
        SQLite::Database db(data_.file("prefs.db"), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "select value from prefs where key = ?");
        query.bind(1, key);
        return query.executeStep() ? query.getColumn(0).getString() : std::string();
    }
    Json dump(const std::string& name) const {
        std::ifstream in(data_.file(name));
        return Json::parse(in);
    }
    // The alpha of the curtain's full-screen image in a dump.
    static float curtainAlpha(const Json& dump) {
        for (const Json& scene : dump["scenes"])
            for (const Json& root : scene["objects"])
                if (root["name"] == "Curtain")
                    for (const Json& child : root["children"])
                        for (const Json& c : child["components"])
                            if (c["type"] == "Image") return c["color"][3].get<float>();
        ADD_FAILURE() << "no curtain in the dump";
        return -1.f;
    }
    static Json savedCells(const std::string& text) { return Json::parse(text)["Datas"]; }
    // The first object, anywhere in the dump, whose own name and those of its
    // descendants spell `names` ("BuyUnitButton", "Price").
    static const Json* find(const Json& object, const std::vector<std::string>& names, std::size_t at = 0) {
        if (object.contains("name") && object["name"] == names[at]) {
            if (at + 1 == names.size()) return &object;
            for (const Json& child : object["children"])
                if (const Json* found = find(child, names, at + 1)) return found;
        }
        if (at == 0) {
            for (const char* list : {"scenes", "objects", "children"})
                if (object.contains(list))
                    for (const Json& item : object[list])
                        if (const Json* found = find(item, names)) return found;
        }
        return nullptr;
    }
    static Json component(const Json* object, const std::string& type) {
        if (object)
            for (const Json& c : (*object)["components"])
                if (c["type"] == type) return c;
        ADD_FAILURE() << "no " << type;
        return Json::object();
    }

    TempDir data_;
};

TEST_F(GameStartTest, AFreshStartShowsTwoSoldiersBehindTheCurtainThenOpensIt) {
    play("at 0 dump " + data_.file("first.json") + "\nat 1.5 dump " + data_.file("board.json") + "\nquit\n");
    // The level is wired in the first frame; the opening fade starts from
    // opaque then and has taken one frame's step (1/60 s of its 0.5 s).
    EXPECT_NEAR(curtainAlpha(dump("first.json")), 1.f - (1.f / 60.f) / 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(curtainAlpha(dump("board.json")), 0.f);

    // The merge panel shows the first prices; with no money both buttons are greyed.
    const Json board = dump("board.json");
    EXPECT_EQ(component(find(board, {"BuyUnitButton", "Price"}), "Text")["text"], "100");
    EXPECT_EQ(component(find(board, {"BuyCellButton", "MoneyPart", "Price"}), "Text")["text"], "300");
    EXPECT_EQ(component(find(board, {"BuyUnitButton"}), "Button")["interactable"], false);
    EXPECT_EQ(component(find(board, {"BuyCellButton"}), "Button")["interactable"], false);

    const std::string cells = saved("CELLS_CONFIGURATION_DATA");
    const std::string firstTwo = R"({"Datas":[{"IsOpen":true,"IsHaveUnit":true,"Type":0,"UnitGrade":0,"CellID":0},)"
                                 R"({"IsOpen":true,"IsHaveUnit":false,"Type":0,"UnitGrade":-1,"CellID":1},)";
    EXPECT_EQ(cells.substr(0, firstTwo.size()), firstTwo);
    const Json records = savedCells(cells);
    ASSERT_EQ(records.size(), 16u);
    for (const Json& r : records) {
        const int id = r["CellID"];
        EXPECT_EQ(r["IsHaveUnit"], id == 0 || id == 3) << id;
        if (r["IsHaveUnit"]) {
            EXPECT_EQ(r["Type"], 0) << id;
        }
    }
}

TEST_F(GameStartTest, DeveloperKeysBuyEachKindThenACellAndARestartRestoresTheBoard) {
    // Hold 1 for money, buy four squads with B, then one cell with C.
    play("at 1 hold 1 0.2\nat 1.5 key B\nat 1.6 key B\nat 1.7 key B\nat 1.8 key B\nat 1.9 key C\nat 2.5 quit\n");
    const Json bought = savedCells(saved("CELLS_CONFIGURATION_DATA"));
    std::vector<int> types;
    int open = 0;
    for (const Json& r : bought) {
        open += r["IsOpen"].get<bool>();
        if (r["IsHaveUnit"]) types.push_back(r["Type"]);
    }
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int>{0, 0, 1, 2, 3, 4}));  // two soldiers, then one of each other kind
    EXPECT_EQ(saved("UNITS_BOUGHT_AMOUNT"), "4");
    EXPECT_EQ(saved("CELLS_BOUGHT_AMOUNT"), "1");
    const int openBefore = 8;  // level 1 opens its first two rows
    EXPECT_EQ(open, openBefore + 1);
    // 12 frames of 1000, less 100 + 200 + 300 + 400 for the squads and 300 for the cell.
    EXPECT_EQ(saved("MONEY_AMOUNT"), "10700");

    const std::string before = saved("CELLS_CONFIGURATION_DATA");
    play("at 1 quit\n");
    EXPECT_EQ(saved("CELLS_CONFIGURATION_DATA"), before);  // restored, not rebuilt
    EXPECT_EQ(saved("MONEY_AMOUNT"), "10700");
}

}  // namespace
}  // namespace ironmarch::testing
