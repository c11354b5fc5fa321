#pragma once
// The drag-and-merge interaction of the board phase: a state machine of six
// states (idle, dragging, drop, merge or swap, sale, battle) that the field
// creates in its Init, steps in its Tick and owns for the level's lifetime.
// Only the idle state reacts to a press, so a second touch during a drag,
// merge or sale is ignored.
#include <memory>

#include "engine/core/handle.h"
#include "game/core/update_state_machine.h"
#include "game/merge/cell_drag_and_drop_raycaster.h"
#include "game/merge/i_board_interaction.h"

namespace engine {
class BoxCollider;
}

namespace game {

class DestroyingPlace;
class Merger;
class ParticlesContainer;
class VibrationSystem;

class MergingStateMachine final : public UpdateStateMachine, public IBoardInteraction {
public:
    // `merger` owns the machine. The particles container, if given, must
    // outlive it; the vibration system is the game-wide one. The states save
    // the field through `merger`.
    MergingStateMachine(Merger& merger, std::unique_ptr<CellDragAndDropRaycaster> dragAndDropRaycaster,
                        engine::BoxCollider* dragBorders, DestroyingPlace* destroyingPlace,
                        ParticlesContainer* particles, VibrationSystem* vibrationSystem);

    IExitableState* CurrentState() const { return GetActiveState(); }
    const CellDragAndDropRaycaster& Raycaster() const { return *_dragAndDropRaycaster; }

    // IBoardInteraction, as the field drives it.
    void UpdateState() override { UpdateStateMachine::UpdateState(); }
    bool IsIdle() const override;
    void EnterIdle() override;
    void EnterBattle() override;

private:
    std::unique_ptr<CellDragAndDropRaycaster> _dragAndDropRaycaster;
};

}  // namespace game
