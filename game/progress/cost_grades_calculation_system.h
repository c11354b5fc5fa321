#pragma once
#include <utility>

#include "engine/core/handle.h"
#include "game/core/i_system.h"
#include "game/types/i_merge_ui.h"

namespace game {

class MoneySystem;

// Prices from the purchase and win counters of the preference store. It keeps
// no counters of its own.
class CostGradesCalculationSystem : public ISystem {
public:
    // Once per level: the interface root whose merge panel shows the prices,
    // and the money they are compared with. Either may be null (a level
    // without an interface); purchases then only count.
    void Init(IMergeUI* uiRoot, const MoneySystem* moneySystem);

    // 100 + 100 per unit bought so far.
    int GetNextUnitCost() const;
    // 300 + 500 per cell bought so far.
    int GetNextCellCost() const;
    // Count the purchase, then redraw the merge panel's prices and buttons.
    void UnitBought();
    void CellBought();
    // R + 92 per level passed + 100, R drawn from [85, 100) on every call.
    int GetMoneyForCurrentLevel() const;
    // The refund for destroying a squad: (R + 92 per level passed + 8) x 0.7,
    // in single precision, truncated.
    int GetDestroyingUnitCost() const;
    // The lowest and the highest refund GetDestroyingUnitCost can give now.
    std::pair<int, int> GetDestroyingUnitCostRange() const;

private:
    void RefreshMergePanel() const;

    engine::Handle<IMergeUI> _uiRoot;
    const MoneySystem* _moneySystem = nullptr;
};

}  // namespace game
