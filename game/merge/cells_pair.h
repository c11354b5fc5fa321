#pragma once
// Two cells of the field: in the drag states the cell a drag started from
// and the cell under the finger when it was released.
#include "engine/core/handle.h"

namespace game {

class Cell;

struct CellsPair {
    CellsPair() = default;
    CellsPair(Cell* cell0, Cell* cell1) : Cell0(cell0), Cell1(cell1) {}
    engine::Handle<Cell> Cell0;
    engine::Handle<Cell> Cell1;
};

}  // namespace game
