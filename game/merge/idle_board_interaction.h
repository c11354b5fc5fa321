#pragma once
// The board's interaction without dragging: idle until the battle starts.
// The field uses it while no drag-and-merge machine is given to it.
#include "game/merge/i_board_interaction.h"

namespace game {

class IdleBoardInteraction final : public IBoardInteraction {
public:
    void UpdateState() override {}
    bool IsIdle() const override { return !_inBattle; }
    void EnterIdle() override { _inBattle = false; }
    void EnterBattle() override { _inBattle = true; }

private:
    bool _inBattle = false;
};

}  // namespace game
