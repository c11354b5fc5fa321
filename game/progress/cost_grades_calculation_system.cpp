/*
 * Derives prices, rewards and refunds from counters in the preference store, reading them afresh
 * on each call. Price holds the shared sum and clamp, and the getters supply base, step and
 * counter key. UnitBought and CellBought raise their counter before refreshing the panel, so that
 * the redraw finds the new count.
 */
#include "game/progress/cost_grades_calculation_system.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/money_system.h"
#include "game/progress/prefs_container.h"

namespace game {

namespace {

// Counters only grow, so a price is clamped rather than allowed to wrap.
int Price(long long base, long long step, const std::string& counterKey) {
    // The long long step makes the product 64-bit, so a large counter reaches the clamp without
    // wrapping. Two cells bought give 300 + 500 x 2 = 1300.
    const long long price = base + step * PrefsContainer::GetInt(counterKey);
    return static_cast<int>(std::clamp<long long>(price, 0, std::numeric_limits<int>::max()));
}

constexpr int LEVEL_BASE_LOWEST = 85, LEVEL_BASE_END = 100;  // drawn from [lowest, end)

int LevelBase() { return engine::engineRef().random().range(LEVEL_BASE_LOWEST, LEVEL_BASE_END); }

int DestroyingUnitCost(int levelBase) {
    // With no level passed and a base of 85 the sum is 93, and 65.1 is cut to 65.
    const int sum = Price(levelBase + 8, 92, PrefsContainer::LEVELS_PASSED_AMOUNT);
    return static_cast<int>(static_cast<float>(sum) * 0.7f);
}

void Increment(const std::string& key) {
    const int count = PrefsContainer::GetInt(key);
    // At the largest int the counter stays put, since adding one would overflow.
    if (count < std::numeric_limits<int>::max()) engine::prefs().setInt(key, count + 1);
}

}  // namespace

int CostGradesCalculationSystem::GetNextUnitCost() const {
    return Price(100, 100, PrefsContainer::UNITS_BOUGHT_AMOUNT);
}

int CostGradesCalculationSystem::GetNextCellCost() const {
    return Price(300, 500, PrefsContainer::CELLS_BOUGHT_AMOUNT);
}

void CostGradesCalculationSystem::Init(IMergeUI* uiRoot, const MoneySystem* moneySystem) {
    _uiRoot = uiRoot;
    _moneySystem = moneySystem;
}

void CostGradesCalculationSystem::UnitBought() {
    Increment(PrefsContainer::UNITS_BOUGHT_AMOUNT);
    RefreshMergePanel();
}

void CostGradesCalculationSystem::CellBought() {
    Increment(PrefsContainer::CELLS_BOUGHT_AMOUNT);
    RefreshMergePanel();
}

void CostGradesCalculationSystem::RefreshMergePanel() const {
    IMergeUI* ui = _uiRoot.get();
    if (ui && _moneySystem) ui->UpdateMoneyTextValues(_moneySystem->CurrentMoney());
}

int CostGradesCalculationSystem::GetMoneyForCurrentLevel() const {
    return Price(LevelBase() + 100, 92, PrefsContainer::LEVELS_PASSED_AMOUNT);
}

int CostGradesCalculationSystem::GetDestroyingUnitCost() const { return DestroyingUnitCost(LevelBase()); }

std::pair<int, int> CostGradesCalculationSystem::GetDestroyingUnitCostRange() const {
    // The refund never falls as the base rises, so the two ends bound it. The end of the draw is
    // exclusive, hence 99 as the highest base: with no level passed the pair is 65 and 74.
    return {DestroyingUnitCost(LEVEL_BASE_LOWEST), DestroyingUnitCost(LEVEL_BASE_END - 1)};
}

}  // namespace game
