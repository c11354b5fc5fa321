/*
 * Carries out a transition up to, but not including, the new state's Enter.
 */
#include "game/core/state_machine.h"

namespace game {

IExitableState& StateMachine::ChangeState(std::type_index stateClass) {
    // Exit comes before the lookup, so the old state can still act as the active one while it
    // leaves.
    if (_activeState) _activeState->Exit();
    auto found = _states.find(stateClass);
    GAME_CHECK(found != _states.end(),
               "Enter<" + TypeName(stateClass) +
                   "> on a machine that has no such state; add it in the machine's constructor");
    _activeState = found->second.get();
    return *_activeState;
}

}  // namespace game
