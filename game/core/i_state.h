#pragma once
#include "game/core/i_exitable_state.h"

namespace game {

// A state entered without a payload.
class IState : public virtual IExitableState {
public:
    virtual void Enter() = 0;
};

}  // namespace game
