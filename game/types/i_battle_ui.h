#pragma once
// What the battle needs from the level's interface root: switching the
// visible panel and handing the result panels their reward. The interface
// root implements it next to IMergeUI; the battle reaches the interface only
// through it.
#include "game/types/ui_panel_type.h"

namespace game {

class IBattleUI {
public:
    virtual ~IBattleUI() = default;

    // Shows the panel of this type and hides the others (None hides all).
    virtual void EnablePanel(UIPanelType type) = 0;
    // The amount the win or lose panel will count up when it is shown.
    virtual void SetWinMoneyFillingAmount(int amount) = 0;
    virtual void SetLoseMoneyFillingAmount(int amount) = 0;
};

}  // namespace game
