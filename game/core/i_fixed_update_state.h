#pragma once
#include "game/core/i_exitable_state.h"

namespace game {

// Ticked once per physics step while active. Named FixedUpdate, not Update,
// so that a state taking both ticks has two distinct methods.
class IFixedUpdateState : public virtual IExitableState {
public:
    virtual void FixedUpdate() = 0;
};

}  // namespace game
