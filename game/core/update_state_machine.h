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
    // The active state as the frame's two ticks' interfaces, null where it
    // takes no such tick.
    struct FrameTickTargets {
        IUpdateState* update = nullptr;
        ILateUpdateState* lateUpdate = nullptr;
    };

    virtual void UpdateState();
    virtual void FixedUpdateState();
    virtual void LateUpdateState();

    // Empty until the first transition.
    IExitableState* GetActiveState() const { return _activeState; }
    // Keeps a copy of the frame tick targets at `mirror` too, from now on and
    // after every transition; null stops it. An owner that ticks thousands
    // of machines a frame keeps the copy beside its own hot fields and ticks
    // through it, so a tick reaches the state without touching the machine.
    // The mirror must outlive the machine or be taken back first.
    void MirrorFrameTickTargetsTo(FrameTickTargets* mirror);

    // Exits the active state, if any, but keeps it active: owners stop
    // ticking a machine once they have disposed of it.
    void Dispose();

protected:
    // Looks the new state's tick interfaces up once per transition rather
    // than casting on every tick.
    IExitableState& ChangeState(std::type_index stateClass) override;

private:
    FrameTickTargets _frameTargets;
    IFixedUpdateState* _fixedUpdateTarget = nullptr;
    FrameTickTargets* _mirror = nullptr;
};

}  // namespace game
