/*
 * Sells the squad on entry, then only waits: Update counts the pause down and hands over to
 * MergingIdleState, and Exit closes the destroy place.
 */
#include "game/merge/destroy_unit_state.h"

#include "engine/core/engine.h"
#include "game/merge/cell.h"
#include "game/merge/destroying_place.h"
#include "game/merge/merger.h"
#include "game/merge/merging_idle_state.h"

namespace game {

DestroyUnitState::DestroyUnitState(Merger& merger, engine::Handle<DestroyingPlace> destrPlace,
                                   IStateMachine& mergingStateMachine)
    : _merger(merger), _destrPlace(destrPlace), _mergingStateMachine(mergingStateMachine) {}

void DestroyUnitState::Enter(engine::Handle<Cell> cell) {
    _timeForState = _defaultTimeForState;
    if (DestroyingPlace* place = _destrPlace.get()) place->SetActivated(true);
    Cell* sold = cell.get();
    const UnitContainer* unit = sold ? sold->UnitContainer.get() : nullptr;
    // The caller must pass a cell that holds a live squad.
    GAME_CHECK(unit, "DestroyUnitState entered with a cell that holds no squad");
    // Comes before the removal because it needs the squad's position.
    _merger.CreateDestroyEffect(unit->transform().position());
    _merger.DestroyUnitOnCell(*sold);
}

void DestroyUnitState::Update() {
    _timeForState -= engine::engineTime().deltaTime();
    // With frames of 0.125 s, 0.3 falls to 0.175, 0.05 and -0.075, so the third update leaves. The
    // empty handle means no cell is handed on.
    if (_timeForState <= 0.f) _mergingStateMachine.Enter<MergingIdleState>(engine::Handle<Cell>());
}

void DestroyUnitState::Exit() {
    if (DestroyingPlace* place = _destrPlace.get()) place->SetActivated(false);
}

}  // namespace game
