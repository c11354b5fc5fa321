#pragma once
#include "game/core/i_system.h"

namespace game {

// Prices from the purchase and win counters of the preference store. It keeps
// no counters of its own.
class CostGradesCalculationSystem : public ISystem {
public:
    // 100 + 100 per unit bought so far.
    int GetNextUnitCost() const;
    // 300 + 500 per cell bought so far.
    int GetNextCellCost() const;
    void UnitBought();
    void CellBought();
    // R + 92 per level passed + 100, R drawn from [85, 100) on every call.
    int GetMoneyForCurrentLevel() const;
    // The refund for destroying a squad: (R + 92 per level passed + 8) x 0.7,
    // in single precision, truncated.
    int GetDestroyingUnitCost() const;
};

}  // namespace game
