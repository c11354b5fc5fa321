#include "game/core/update_state_machine.h"

#include "game/core/i_fixed_update_state.h"
#include "game/core/i_late_update_state.h"
#include "game/core/i_update_state.h"

namespace game {

const UpdateStateMachine::TickTargets& UpdateStateMachine::Targets() {
    if (_targets.state != _activeState)
        _targets = {_activeState, dynamic_cast<IUpdateState*>(_activeState),
                    dynamic_cast<IFixedUpdateState*>(_activeState), dynamic_cast<ILateUpdateState*>(_activeState)};
    return _targets;
}

void UpdateStateMachine::UpdateState() {
    if (IUpdateState* state = Targets().update) state->Update();
}

void UpdateStateMachine::FixedUpdateState() {
    if (IFixedUpdateState* state = Targets().fixedUpdate) state->FixedUpdate();
}

void UpdateStateMachine::LateUpdateState() {
    if (ILateUpdateState* state = Targets().lateUpdate) state->LateUpdate();
}

void UpdateStateMachine::Dispose() {
    if (_activeState) _activeState->Exit();
}

}  // namespace game
