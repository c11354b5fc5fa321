#pragma once
#include "game/core/i_exitable_state.h"

namespace game {

// Ticked once per frame while active.
class IUpdateState : public virtual IExitableState {
public:
    virtual void Update() = 0;
};

}  // namespace game
