#pragma once
// The drag-and-merge machine as the field drives it: the field steps it every
// frame, starts it idle, asks whether it is idle (purchases and the battle
// start only then) and parks it in its battle state.
namespace game {

class IBoardInteraction {
public:
    virtual ~IBoardInteraction() = default;
    virtual void UpdateState() = 0;
    virtual bool IsIdle() const = 0;
    virtual void EnterIdle() = 0;
    virtual void EnterBattle() = 0;
};

}  // namespace game
