#pragma once
// What the board needs from the level's interface root: the merge panel's
// three buttons, its price labels and the new-unit panel. The interface root
// component derives from this; the field, the price system and the flow reach
// the interface only through it.
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/types/unit_type.h"

namespace game {

class IMergeUI : public engine::Component {
public:
    // Raised by the merge panel's buttons.
    engine::Event<> OnStartBattleButtonPressed;
    engine::Event<> OnBuyNewCellButtonPressed;
    engine::Event<> OnBuyNewUnitButtonPressed;

    // Redraws both prices and the buy buttons' affordability.
    virtual void UpdateMoneyTextValues(int currentMoney) = 0;
    // Opens the new-unit panel for this type and grade, hiding the others.
    virtual void ShowNewUnitPanel(UnitType type, int grade) = 0;
};

}  // namespace game
