#include "game/core/update_state_machine.h"

#include "game/core/i_fixed_update_state.h"
#include "game/core/i_late_update_state.h"
#include "game/core/i_update_state.h"

namespace game {

void UpdateStateMachine::UpdateState() {
    if (auto* state = dynamic_cast<IUpdateState*>(_activeState)) state->Update();
}

void UpdateStateMachine::FixedUpdateState() {
    if (auto* state = dynamic_cast<IFixedUpdateState*>(_activeState)) state->FixedUpdate();
}

void UpdateStateMachine::LateUpdateState() {
    if (auto* state = dynamic_cast<ILateUpdateState*>(_activeState)) state->LateUpdate();
}

void UpdateStateMachine::Dispose() {
    if (_activeState) _activeState->Exit();
}

}  // namespace game
