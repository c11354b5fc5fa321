/*
 * Settles what happens when two squads meet. Enter asks the merger whether they can merge; if so,
 * the callback given to TryMerge ends the state, otherwise Swap exchanges them and ends it within
 * the same call. Both paths finish in EnterIdle, which passes an empty cell handle to the idle
 * state.
 */
#include "game/merge/units_merging_state.h"

#include "game/feedback/vibration_system.h"
#include "game/merge/cell.h"
#include "game/merge/merger.h"
#include "game/merge/merging_idle_state.h"

namespace game {

namespace {
constexpr float LIGHT_VIBRATION = 50.f;
}

UnitsMergingState::UnitsMergingState(IStateMachine& mergingStateMachine, VibrationSystem* vibrationSystem,
                                     Merger& merger)
    : _mergingStateMachine(mergingStateMachine), _vibrationSystem(vibrationSystem), _merger(merger) {}

void UnitsMergingState::Enter(CellsPair cellsPair) {
    Cell* cell0 = cellsPair.Cell0.get();
    Cell* cell1 = cellsPair.Cell1.get();
    UnitContainer* unit0 = cell0 ? cell0->UnitContainer.get() : nullptr;
    UnitContainer* unit1 = cell1 ? cell1->UnitContainer.get() : nullptr;
    // A squad pointer is only read from a cell that exists, so this one condition covers the cells
    // as well.
    GAME_CHECK(unit0 && unit1, "UnitsMergingState entered with a pair of cells that do not both hold squads");
    if (_merger.IsCanMerge(*unit0, *unit1)) {
        // The machine belongs to the field that runs the animation, so it is
        // alive whenever the animation calls back.
        _merger.TryMerge(*unit0, *unit1, cellsPair, [this] { EnterIdle(); });
        return;
    }
    Swap(*cell0, *cell1);
}

void UnitsMergingState::Swap(Cell& cell0, Cell& cell1) {
    if (_vibrationSystem) _vibrationSystem->VibrateControl(LIGHT_VIBRATION, LIGHT_VIBRATION);
    // Both pointers are read before either cell is written; otherwise one squad would end up in
    // both cells.
    UnitContainer* unit0 = cell0.UnitContainer.get();
    UnitContainer* unit1 = cell1.UnitContainer.get();
    cell0.UnitContainer = unit1;
    cell1.UnitContainer = unit0;
    // Each squad goes to the cell that now holds it: unit0 left cell0, so it takes cell1's
    // position.
    unit0->transform().setPosition(cell1.GetUnitPosition());
    unit1->transform().setPosition(cell0.GetUnitPosition());
    _merger.SaveCellsConfiguration();
    EnterIdle();
}

void UnitsMergingState::EnterIdle() { _mergingStateMachine.Enter<MergingIdleState>(engine::Handle<Cell>()); }

}  // namespace game
