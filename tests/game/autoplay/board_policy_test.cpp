// The autoplaying player's board moves: merges first (lowest grade, the
// earlier squad onto the later), then squads, then cells only for a full board,
// then the battle; refused moves passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autoplay/board_policy.h"

namespace game {
namespace {

using Kind = BoardMove::Kind;

// A board written as cells: "." open and empty, "#" locked, "S0" a Soldier of
// grade 0, "A2" an Artillery of grade 2, a trailing "!" a squad at its top grade.
BoardView Board(const std::vector<std::string>& cells, bool unit = false, bool cell = false, bool battle = true) {
    BoardView board;
    for (const std::string& text : cells) {
        BoardCellView view;
        view.isLocked = text == "#";
        if (text != "#" && text != ".")
            view.squad = BoardSquad{text[0] == 'S' ? UnitType::Soldier : UnitType::Artillery, text[1] - '0',
                                    text.size() > 2 && text[2] == '!'};
        board.cells.push_back(view);
    }
    board.canBuyUnit = unit;
    board.canBuyCell = cell;
    board.canStartBattle = battle;
    return board;
}

struct Case {
    const char* name;
    BoardView board;
    std::vector<BoardMove> refused;
    BoardMove expected;
};

TEST(BoardPolicyTest, ChoosesTheMoveAPlayerWould) {
    const std::vector<Case> cases = {
        {"the lowest-grade pair merges first, earlier cell onto later",
         Board({"S1", "A0", "S1", "A0"}, true),
         {},
         {Kind::Merge, 1, 3}},
        {"only equal type and grade merge", Board({"S0", "A0", "S1", "."}, true), {}, {Kind::BuyUnit}},
        {"top-grade squads are not merged", Board({"S5!", "S5!", "."}, true), {}, {Kind::BuyUnit}},
        {"a cell is bought only when no open cell is empty",
         Board({"S0", ".", "#"}, false, true),
         {},
         {Kind::StartBattle}},
        {"a full board buys a cell", Board({"S0", "A0", "#"}, false, true), {}, {Kind::BuyCell}},
        {"a refused merge gives way to the next",
         Board({"S0", "S0", "A0", "A0"}),
         {{Kind::Merge, 0, 1}},
         {Kind::Merge, 2, 3}},
        {"a refused purchase gives way to the battle",
         Board({"S0", "."}, true),
         {{Kind::BuyUnit}},
         {Kind::StartBattle}},
        {"nothing usable: wait", Board({"S0", "."}, false, false, false), {}, {Kind::Wait}},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseBoardMove(c.board, c.refused), c.expected) << c.name;
}

}  // namespace
}  // namespace game
