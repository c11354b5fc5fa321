#pragma once
// What the autoplaying player does next on the board, decided from what a
// player sees there: the squads on the cells and which buttons of the merge
// panel are usable. The policy is greedy and simple, a careful beginner's:
//   1. merge: of the equal squads that can still grow (same type and grade,
//      below the top grade), the lowest-grade pair, the squad on the earlier
//      cell dragged onto the later one, as the first level's finger shows it
//      (ties to the earliest pair);
//   2. buy a squad whenever the unit button is usable (money for the price
//      and an empty cell);
//   3. buy a cell when the cell button is usable and no open cell is empty,
//      so money goes to room only once the board is full;
//   4. otherwise start the battle once its button is usable.
// Nothing is ever sold. Each move is one gesture; the player looks again
// when it has played out. A move that changed nothing (the game refused it,
// a tutorial allowing only the move it teaches) is passed over until the
// board changes.
#include <optional>
#include <vector>

#include "game/types/unit_type.h"

namespace game {

struct BoardSquad {
    UnitType type = UnitType::Soldier;
    int grade = 0;
    bool isTopGrade = false;  // merging it gives nothing

    friend bool operator==(const BoardSquad&, const BoardSquad&) = default;
};

struct BoardCellView {
    bool isLocked = true;
    std::optional<BoardSquad> squad;

    friend bool operator==(const BoardCellView&, const BoardCellView&) = default;
};

struct BoardView {
    std::vector<BoardCellView> cells;  // the merge field's cells by index
    bool canBuyUnit = false;
    bool canBuyCell = false;
    bool canStartBattle = false;
};

struct BoardMove {
    enum class Kind { Wait, Merge, BuyUnit, BuyCell, StartBattle };
    Kind kind = Kind::Wait;
    int from = -1, to = -1;  // cells of a merge: the dragged squad's and the target's

    friend bool operator==(const BoardMove&, const BoardMove&) = default;
};

// `refused`: merges and purchases to pass over.
BoardMove ChooseBoardMove(const BoardView& board, const std::vector<BoardMove>& refused = {});

}  // namespace game
