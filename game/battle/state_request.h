#pragma once
// A request for one state of a participant's unit state machine, with its
// payload, made where the state class is known and carried out on whichever
// machine the participant hands it to (its own, or those of the soldiers on
// a tower).
#include <functional>
#include <utility>

#include "game/core/i_state_machine.h"

namespace game {

class StateRequest {
public:
    template <class TState>
    static StateRequest Of() {
        return StateRequest([](IStateMachine& machine) { machine.Enter<TState>(); });
    }
    template <class TState, class TPayload>
    static StateRequest Of(TPayload payload) {
        return StateRequest([payload = std::move(payload)](IStateMachine& machine) { machine.Enter<TState>(payload); });
    }

    void ApplyTo(IStateMachine& machine) const { _enter(machine); }

private:
    explicit StateRequest(std::function<void(IStateMachine&)> enter) : _enter(std::move(enter)) {}

    std::function<void(IStateMachine&)> _enter;
};

}  // namespace game
