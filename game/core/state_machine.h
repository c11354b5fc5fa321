#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "game/core/i_state_machine.h"

namespace game {

// States are long-lived objects, one per class, owned by the machine; exactly
// one is active from the first transition on. A state may request another
// transition from inside its own Enter: the nested request exits it, enters
// the new one, and the outer Enter then just returns.
class StateMachine : public IStateMachine {
public:
    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

protected:
    // Stores `state` under TState, replacing an earlier entry of that class.
    // Concrete machines call this from their constructors.
    template <class TState>
    TState& AddState(std::unique_ptr<TState> state) {
        static_assert(std::is_base_of_v<IExitableState, TState>, "AddState needs an IExitableState");
        auto found = _states.find(typeid(TState));
        GAME_CHECK(found == _states.end() || found->second.get() != _activeState,
                   "AddState<" + TypeName(typeid(TState)) + "> would replace the active state");
        TState& stored = *state;
        _states[typeid(TState)] = std::move(state);
        return stored;
    }

    IExitableState& ChangeState(std::type_index stateClass) override;

    std::unordered_map<std::type_index, std::unique_ptr<IExitableState>> _states;
    IExitableState* _activeState = nullptr;
};

}  // namespace game
