#pragma once
// Answers the merge panel's two questions about the current level's board.
// Kept in this header: it only reads the field's cells.
#include "engine/core/handle.h"
#include "game/core/i_system.h"
#include "game/merge/merger.h"

namespace game {

class UICellsMediatorSystem : public ISystem {
public:
    // Once per level, when the field is set up.
    void Init(Merger* merger) { _merger = merger; }

    // Whether any cell is still locked.
    bool IsCanBuyNewCell() const {
        return AnyCell([](const Cell& cell) { return cell.IsLocked(); });
    }
    // Whether any unlocked cell holds no squad.
    bool IsHaveEmptyCell() const {
        return AnyCell([](const Cell& cell) { return !cell.IsLocked() && !cell.HasUnit(); });
    }

private:
    template <class Test>
    bool AnyCell(Test test) const {
        const Merger* merger = _merger.get();
        if (!merger) return false;
        for (const Cell* cell : merger->GetCellsArray())
            if (cell && test(*cell)) return true;
        return false;
    }

    engine::Handle<Merger> _merger;
};

}  // namespace game
