#pragma once
// Two squads meet: equal ones merge (the state lasts until the merge
// animation calls back), different ones swap cells at once.
#include "game/core/i_payload_state.h"
#include "game/core/i_state_machine.h"
#include "game/merge/cells_pair.h"

namespace game {

class Merger;
class VibrationSystem;

class UnitsMergingState final : public IPayloadState<CellsPair> {
public:
    UnitsMergingState(IStateMachine& mergingStateMachine, VibrationSystem* vibrationSystem, Merger& merger);

    // Cell0: the dragged squad's cell; Cell1: the target cell. Both hold squads.
    void Enter(CellsPair cellsPair) override;
    void Exit() override {}

private:
    void Swap(Cell& cell0, Cell& cell1);
    void EnterIdle();

    IStateMachine& _mergingStateMachine;
    VibrationSystem* _vibrationSystem;
    Merger& _merger;
};

}  // namespace game
