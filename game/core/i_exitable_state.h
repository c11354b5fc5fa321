#pragma once

namespace game {

// Every state of every machine: told when it stops being the active one.
// Tick and entry interfaces derive from it virtually, so a state that
// implements several of them is still one IExitableState.
class IExitableState {
public:
    virtual ~IExitableState() = default;
    virtual void Exit() = 0;
};

}  // namespace game
