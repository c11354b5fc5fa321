#pragma once
// The drop: decides at once where the released squad goes (an empty cell,
// a merge or swap with another squad, or back home) and moves on.
#include "game/core/i_payload_state.h"
#include "game/core/i_state_machine.h"
#include "game/merge/cells_pair.h"

namespace game {

class Merger;
class VibrationSystem;

class StopDraggingState final : public IPayloadState<CellsPair> {
public:
    StopDraggingState(VibrationSystem* vibrationSystem, Merger& merger, IStateMachine& mergingStateMachine);

    // Cell0: the dragged squad's cell; Cell1: the cell under the finger, or empty.
    void Enter(CellsPair cellsPair) override;
    void Exit() override {}

private:
    VibrationSystem* _vibrationSystem;
    Merger& _merger;
    IStateMachine& _mergingStateMachine;
};

}  // namespace game
