#pragma once
#include "game/core/i_exitable_state.h"

namespace game {

// Ticked once per frame, after all frame updates, while active.
class ILateUpdateState : public virtual IExitableState {
public:
    virtual void LateUpdate() = 0;
};

}  // namespace game
