/*
 * Forwards each tick through pointers that a transition refreshes, with an optional copy for the
 * owner.
 */
#include "game/core/update_state_machine.h"

#include "game/core/i_fixed_update_state.h"
#include "game/core/i_late_update_state.h"
#include "game/core/i_update_state.h"

namespace game {

IExitableState& UpdateStateMachine::ChangeState(std::type_index stateClass) {
    IExitableState& entered = StateMachine::ChangeState(stateClass);
    // This runs before the new state's Enter, so a transition requested inside that Enter
    // overwrites these targets last and they match the final state.
    _frameTargets = {dynamic_cast<IUpdateState*>(&entered), dynamic_cast<ILateUpdateState*>(&entered)};
    _fixedUpdateTarget = dynamic_cast<IFixedUpdateState*>(&entered);
    if (_mirror) *_mirror = _frameTargets;
    return entered;
}

void UpdateStateMachine::MirrorFrameTickTargetsTo(FrameTickTargets* mirror) {
    _mirror = mirror;
    // Copying at once gives a mirror attached after a transition the current state's targets.
    if (_mirror) *_mirror = _frameTargets;
}

void UpdateStateMachine::UpdateState() {
    if (IUpdateState* state = _frameTargets.update) state->Update();
}

void UpdateStateMachine::FixedUpdateState() {
    if (IFixedUpdateState* state = _fixedUpdateTarget) state->FixedUpdate();
}

void UpdateStateMachine::LateUpdateState() {
    if (ILateUpdateState* state = _frameTargets.lateUpdate) state->LateUpdate();
}

void UpdateStateMachine::Dispose() {
    // The active state is not cleared, so a second Dispose would call its Exit again.
    if (_activeState) _activeState->Exit();
}

}  // namespace game
