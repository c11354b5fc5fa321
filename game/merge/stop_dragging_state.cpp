/*
 * Settles a drop within Enter and leaves for another state in the same call, so this state needs
 * no Update. A drop with no usable target goes back to idle with the source cell, a drop on an
 * empty cell moves the squad's handle there, and a drop on an occupied one is passed to the
 * merging state.
 */
#include "game/merge/stop_dragging_state.h"

#include "game/feedback/vibration_system.h"
#include "game/merge/cell.h"
#include "game/merge/merger.h"
#include "game/merge/merging_idle_state.h"
#include "game/merge/units_merging_state.h"

namespace game {

namespace {
constexpr float LIGHT_VIBRATION = 50.f;
}

StopDraggingState::StopDraggingState(VibrationSystem* vibrationSystem, Merger& merger,
                                     IStateMachine& mergingStateMachine)
    : _vibrationSystem(vibrationSystem), _merger(merger), _mergingStateMachine(mergingStateMachine) {}

void StopDraggingState::Enter(CellsPair cellsPair) {
    Cell* from = cellsPair.Cell0.get();
    Cell* to = cellsPair.Cell1.get();
    if (!to || to->IsLocked() || to == from) {
        _mergingStateMachine.Enter<MergingIdleState>(cellsPair.Cell0);
        return;
    }
    if (!to->HasUnit()) {
        // The squad stays where it was dropped; the idle state glides it in.
        to->UnitContainer = from ? from->UnitContainer : engine::Handle<UnitContainer>();
        // Cleared before the save below, so that the squad is not written on two cells.
        if (from) from->UnitContainer = {};
        if (_vibrationSystem) _vibrationSystem->VibrateControl(LIGHT_VIBRATION, LIGHT_VIBRATION);
        _merger.SaveCellsConfiguration();
        _merger.RaiseStopUnitsDraggingEvent();
        // Passes the new cell, so the glide ends there and not at the old one.
        _mergingStateMachine.Enter<MergingIdleState>(cellsPair.Cell1);
        return;
    }
    _mergingStateMachine.Enter<UnitsMergingState>(cellsPair);
    // Raised after the transition, so listeners run once the merging state has been entered; the
    // move to an empty cell raises it before its transition.
    _merger.RaiseStopUnitsDraggingEvent();
}

}  // namespace game
