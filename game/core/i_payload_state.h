#pragma once
#include "game/core/i_exitable_state.h"

namespace game {

// A state entered with one payload of type TPayload.
template <class TPayload>
class IPayloadState : public virtual IExitableState {
public:
    virtual void Enter(TPayload payload) = 0;
};

}  // namespace game
