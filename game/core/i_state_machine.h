#pragma once
#include <type_traits>
#include <typeindex>
#include <utility>

#include "game/core/game_assert.h"
#include "game/core/i_payload_state.h"
#include "game/core/i_state.h"

namespace game {

// The two ways to request a transition. States keep a reference to their
// machine as an IStateMachine and call these to move on.
class IStateMachine {
public:
    virtual ~IStateMachine() = default;

    // Exits the active state, makes TState active, then calls its Enter().
    template <class TState>
    void Enter() {
        static_assert(std::is_base_of_v<IState, TState>, "Enter<TState>() needs a TState that implements IState");
        IState& state = Resolve<TState>(ChangeState(typeid(TState)));
        state.Enter();
    }

    // Exits the active state, makes TState active, then calls Enter(payload).
    template <class TState, class TPayload>
    void Enter(TPayload payload) {
        static_assert(std::is_base_of_v<IPayloadState<TPayload>, TState>,
                      "Enter<TState>(payload) needs a TState that implements IPayloadState of the payload's type");
        IPayloadState<TPayload>& state = Resolve<TState>(ChangeState(typeid(TState)));
        state.Enter(std::move(payload));
    }

protected:
    // The transition: exit the active state (if any), make the state stored
    // under `stateClass` active and return it.
    virtual IExitableState& ChangeState(std::type_index stateClass) = 0;

private:
    template <class TState>
    static TState& Resolve(IExitableState& stored) {
        auto* state = dynamic_cast<TState*>(&stored);
        GAME_CHECK(state,
                   "the state stored under " + TypeName(typeid(TState)) + " is not a " + TypeName(typeid(TState)));
        return *state;
    }
};

}  // namespace game
