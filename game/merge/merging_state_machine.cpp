/*
 * Creates the board's states once and registers them, passing this machine to those that choose
 * their own successor. The idle and dragging states share one raycaster, which the machine owns,
 * while the field, the destroying place and the effects are only borrowed. The constructor enters
 * no state, so EnterIdle has to be called before the board reacts to presses.
 */
#include "game/merge/merging_state_machine.h"

#include "engine/physics/box_collider.h"
#include "game/core/game_assert.h"
#include "game/merge/battle_state.h"
#include "game/merge/cell.h"
#include "game/merge/destroy_unit_state.h"
#include "game/merge/destroying_place.h"
#include "game/merge/merge_dragging_state.h"
#include "game/merge/merging_idle_state.h"
#include "game/merge/stop_dragging_state.h"
#include "game/merge/units_merging_state.h"

namespace game {

MergingStateMachine::MergingStateMachine(Merger& merger, std::unique_ptr<CellDragAndDropRaycaster> dragAndDropRaycaster,
                                         engine::BoxCollider* dragBorders, DestroyingPlace* destroyingPlace,
                                         ParticlesContainer* particles, VibrationSystem* vibrationSystem)
    : _dragAndDropRaycaster(std::move(dragAndDropRaycaster)) {
    // Checked before the dereference below, because the states keep a reference and could not cope
    // with a missing raycaster.
    GAME_CHECK(_dragAndDropRaycaster, "MergingStateMachine needs a finger raycaster");
    CellDragAndDropRaycaster& raycaster = *_dragAndDropRaycaster;
    const engine::Handle<DestroyingPlace> place(destroyingPlace);
    AddState(std::make_unique<MergingIdleState>(*this, particles, merger, raycaster));
    AddState(std::make_unique<MergeDraggingState>(*this, raycaster, vibrationSystem, place, particles,
                                                  engine::Handle<engine::BoxCollider>(dragBorders), merger));
    AddState(std::make_unique<StopDraggingState>(vibrationSystem, merger, *this));
    AddState(std::make_unique<UnitsMergingState>(*this, vibrationSystem, merger));
    AddState(std::make_unique<DestroyUnitState>(merger, place, *this));
    AddState(std::make_unique<BattleState>());
}

// The cast also yields null when there is no active state, so a machine that has not been started
// does not count as idle.
bool MergingStateMachine::IsIdle() const { return dynamic_cast<const MergingIdleState*>(GetActiveState()) != nullptr; }

// The empty handle tells the idle state that no squad has to glide home.
void MergingStateMachine::EnterIdle() { Enter<MergingIdleState>(engine::Handle<Cell>()); }

void MergingStateMachine::EnterBattle() { Enter<BattleState>(); }

}  // namespace game
