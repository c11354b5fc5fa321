#pragma once
#include "game/core/state_machine.h"

namespace game {

class IFixedUpdateState;
class ILateUpdateState;
class IUpdateState;

// A state machine whose owner forwards the engine's frame, physics-step and
// late ticks; each reaches the state active at that moment if it takes that
// tick. A transition made during a tick applies from the next tick on.
class UpdateStateMachine : public StateMachine {
public:
    virtual void UpdateState();
    virtual void FixedUpdateState();
    virtual void LateUpdateState();

    // Empty until the first transition.
    IExitableState* GetActiveState() const { return _activeState; }

    // Exits the active state, if any, but keeps it active: owners stop
    // ticking a machine once they have disposed of it.
    void Dispose();

private:
    // The active state as each tick's interface, looked up once per state
    // change rather than cast on every tick of every unit.
    struct TickTargets {
        const IExitableState* state = nullptr;
        IUpdateState* update = nullptr;
        IFixedUpdateState* fixedUpdate = nullptr;
        ILateUpdateState* lateUpdate = nullptr;
    };
    const TickTargets& Targets();

    TickTargets _targets;
};

}  // namespace game
