/*
 * Scans the board for the first move that is possible and not refused, trying merges, then
 * purchases, then the battle. It keeps no state, so the same board and refused list give the same
 * move.
 */
#include "game/autoplay/board_policy.h"

#include <algorithm>
#include <cstddef>

namespace game {

namespace {

bool CanMerge(const BoardCellView& a, const BoardCellView& b) {
    // Testing one squad for the top grade is enough, since the other must match it in type and
    // grade.
    return a.squad && b.squad && !a.squad->isTopGrade && a.squad->type == b.squad->type &&
           a.squad->grade == b.squad->grade;
}

bool IsRefused(const BoardMove& move, const std::vector<BoardMove>& refused) {
    return std::find(refused.begin(), refused.end(), move) != refused.end();
}

std::optional<BoardMove> LowestMerge(const std::vector<BoardCellView>& cells, const std::vector<BoardMove>& refused) {
    std::optional<BoardMove> best;
    int bestGrade = 0;
    for (std::size_t from = 0; from < cells.size(); ++from)
        for (std::size_t to = from + 1; to < cells.size(); ++to) {
            if (!CanMerge(cells[from], cells[to])) continue;
            const int grade = cells[from].squad->grade;
            const BoardMove merge{BoardMove::Kind::Merge, static_cast<int>(from), static_cast<int>(to)};
            // A tie keeps the earlier pair. With one type and grades 2, 1, 2, 1, the pair (0, 2)
            // is found first and then replaced by (1, 3) of grade 1. A refused pair never becomes
            // the best, so the next candidate can.
            if ((best && grade >= bestGrade) || IsRefused(merge, refused)) continue;
            best = merge;
            bestGrade = grade;
        }
    return best;
}

bool HasEmptyOpenCell(const std::vector<BoardCellView>& cells) {
    for (const BoardCellView& cell : cells)
        if (!cell.isLocked && !cell.squad) return true;
    return false;
}

}  // namespace

BoardMove ChooseBoardMove(const BoardView& board, const std::vector<BoardMove>& refused) {
    if (const std::optional<BoardMove> merge = LowestMerge(board.cells, refused)) return *merge;
    // Purchases carry the default cells of -1, so comparing by kind alone finds them in the list.
    const auto allowed = [&refused](BoardMove::Kind kind) { return !IsRefused({kind}, refused); };
    if (board.canBuyUnit && allowed(BoardMove::Kind::BuyUnit)) return {BoardMove::Kind::BuyUnit};
    if (board.canBuyCell && !HasEmptyOpenCell(board.cells) && allowed(BoardMove::Kind::BuyCell))
        return {BoardMove::Kind::BuyCell};
    if (board.canStartBattle) return {BoardMove::Kind::StartBattle};
    // The default move is Wait.
    return {};
}

}  // namespace game
