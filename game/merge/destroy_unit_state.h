#pragma once
// A sale: the destroy place opens, the squad goes with its effect and
// refund, and the board returns to rest after a short pause.
#include "engine/core/handle.h"
#include "game/core/i_payload_state.h"
#include "game/core/i_state_machine.h"
#include "game/core/i_update_state.h"

namespace game {

class Cell;
class DestroyingPlace;
class Merger;

class DestroyUnitState final : public IPayloadState<engine::Handle<Cell>>, public IUpdateState {
public:
    DestroyUnitState(Merger& merger, engine::Handle<DestroyingPlace> destrPlace, IStateMachine& mergingStateMachine);

    // `cell`: the dragged squad's cell.
    void Enter(engine::Handle<Cell> cell) override;
    void Update() override;
    void Exit() override;

private:
    Merger& _merger;
    engine::Handle<DestroyingPlace> _destrPlace;
    IStateMachine& _mergingStateMachine;
    static constexpr float _defaultTimeForState = 0.3f;
    float _timeForState = 0.f;
};

}  // namespace game
