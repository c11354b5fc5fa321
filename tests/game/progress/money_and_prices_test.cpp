// Money, stored on every change, and the prices from the purchase counters.
#include <climits>
#include <set>
#include <vector>

#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/money_system.h"
#include "game/progress/prefs_container.h"
#include "progress_fixture.h"

namespace game {
namespace {

using MoneyTest = ProgressTest;

TEST_F(MoneyTest, PaymentsSucceedOnlyWhenTheMoneySuffices) {
    struct Case {
        int money, price;
        bool paid;
        int left;
    };
    // Exactly enough is accepted and leaves 0, one short is refused with the 99 kept, and 500 -
    // 120 leaves 380.
    for (const Case c : {Case{100, 100, true, 0}, Case{99, 100, false, 99}, Case{500, 120, true, 380}}) {
        store().setInt(PrefsContainer::MONEY_AMOUNT, c.money);
        // Built after the amount is stored, because the system takes its starting money from the
        // store.
        MoneySystem money;
        std::vector<int> raised;
        money.OnMoneyValueChanged.subscribe([&](int total) { raised.push_back(total); });
        EXPECT_EQ(money.TryRemoveMoney(c.price), c.paid) << c.money << " for " << c.price;
        EXPECT_EQ(money.CurrentMoney(), c.left);
        EXPECT_EQ(store().getInt(PrefsContainer::MONEY_AMOUNT), c.left);
        // Subscribers get the new total, not the price, and a refused payment announces nothing.
        EXPECT_EQ(raised, c.paid ? std::vector<int>{c.left} : std::vector<int>{});
    }
}

TEST_F(MoneyTest, EveryChangeIsStoredAndAnnouncedAndSurvivesARestart) {
    {
        MoneySystem money;
        EXPECT_EQ(money.CurrentMoney(), 0);
        std::vector<int> raised;
        money.OnMoneyValueChanged.subscribe([&](int total) { raised.push_back(total); });
        money.AddMoney(185);
        money.AddMoney(1000);
        EXPECT_EQ(store().getInt(PrefsContainer::MONEY_AMOUNT), 1185);
        EXPECT_TRUE(money.TryRemoveMoney(300));
        EXPECT_EQ(raised, (std::vector<int>{185, 1185, 885}));
    }
    // A second system knows nothing of the first but what was stored: 185 + 1000 - 300 = 885.
    EXPECT_EQ(MoneySystem().CurrentMoney(), 885);
}

TEST_F(MoneyTest, AddingPastTheLargestAmountStopsThere) {
    // Only 10 below the limit, so a plain sum with 10000 would overflow the int.
    store().setInt(PrefsContainer::MONEY_AMOUNT, INT_MAX - 10);
    MoneySystem money;
    money.AddMoney(10000);
    EXPECT_EQ(money.CurrentMoney(), INT_MAX);
    EXPECT_EQ(store().getInt(PrefsContainer::MONEY_AMOUNT), INT_MAX);
}

TEST_F(MoneyTest, PricesGrowWithTheCountersOfPurchases) {
    CostGradesCalculationSystem prices;
    EXPECT_EQ(prices.GetNextUnitCost(), 100);
    EXPECT_EQ(prices.GetNextCellCost(), 300);
    // The two counters get different numbers of purchases, so mixing them up would show: three
    // units take the price from 100 to 400, two cells from 300 to 1300.
    for (int i = 0; i < 3; ++i) prices.UnitBought();
    for (int i = 0; i < 2; ++i) prices.CellBought();
    EXPECT_EQ(store().getInt(PrefsContainer::UNITS_BOUGHT_AMOUNT), 3);
    EXPECT_EQ(prices.GetNextUnitCost(), 400);
    EXPECT_EQ(prices.GetNextCellCost(), 1300);
}

TEST_F(MoneyTest, RewardsAndRefundsDrawFromTheirRangesInSinglePrecision) {
    CostGradesCalculationSystem prices;
    auto draws = [](auto draw) {
        std::set<int> seen;
        // There are 15 possible sums; if they are equally likely, 600 draws miss one of them with
        // a chance far below one in a trillion, so comparing whole sets is dependable.
        for (int i = 0; i < 600; ++i) seen.insert(draw());
        return seen;
    };
    auto expected = [](int levels, int offset, bool refund) {
        std::set<int> values;
        for (int r = 85; r < 100; ++r) {
            // The random part runs from 85 to 99. A refund is cut, not rounded, after the factor:
            // with no levels passed the lowest sum 93 gives 65.1 and so 65, the highest 107 gives
            // 74.9 and so 74.
            const int sum = r + 92 * levels + offset;
            values.insert(refund ? static_cast<int>(static_cast<float>(sum) * 0.7f) : sum);
        }
        return values;
    };
    EXPECT_EQ(draws([&] { return prices.GetMoneyForCurrentLevel(); }), expected(0, 100, false));
    const std::set<int> refunds = draws([&] { return prices.GetDestroyingUnitCost(); });
    EXPECT_EQ(refunds, expected(0, 8, true));
    EXPECT_EQ(*refunds.begin(), 65);
    EXPECT_EQ(*refunds.rbegin(), 74);
    EXPECT_TRUE(refunds.contains(70));
    // The range the destroy place shows is the one the draws span.
    EXPECT_EQ(prices.GetDestroyingUnitCostRange(), std::make_pair(65, 74));

    // Written after prices was built, so the counter must be read at each call. Ten levels add
    // 920: 85 + 920 + 100 = 1105 up to 99 + 920 + 100 = 1119.
    store().setInt(PrefsContainer::LEVELS_PASSED_AMOUNT, 10);
    const std::set<int> rewards = draws([&] { return prices.GetMoneyForCurrentLevel(); });
    EXPECT_EQ(*rewards.begin(), 1105);
    EXPECT_EQ(*rewards.rbegin(), 1119);
    const std::set<int> laterRefunds = draws([&] { return prices.GetDestroyingUnitCost(); });
    EXPECT_EQ(prices.GetDestroyingUnitCostRange(), std::make_pair(*laterRefunds.begin(), *laterRefunds.rbegin()));
}

TEST_F(MoneyTest, CountersAndMoneyTheGameCannotUseReadAsNothingAndAreKeptAside) {
    struct Case {
        const std::string& key;
        int stored;
    };
    for (const Case c : {Case{PrefsContainer::UNITS_BOUGHT_AMOUNT, -100}, Case{PrefsContainer::CELLS_BOUGHT_AMOUNT, -1},
                         Case{PrefsContainer::LEVELS_PASSED_AMOUNT, INT_MIN}, Case{PrefsContainer::MONEY_AMOUNT, -5}}) {
        // Written straight to the store, past PrefsContainer, whose GetInt is what turns a
        // negative value into 0 and copies it under the key with ".corrupt" added.
        store().setInt(c.key, c.stored);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(PrefsContainer::GetInt(c.key), 0) << c.key;
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find(c.key), std::string::npos) << warning;
        EXPECT_EQ(store().getInt(c.key + ".corrupt"), c.stored) << c.key;
    }
    CostGradesCalculationSystem prices;
    EXPECT_EQ(prices.GetNextUnitCost(), 100) << "a negative counter never makes squads free";
    EXPECT_EQ(prices.GetNextCellCost(), 300);

    store().setInt(PrefsContainer::UNITS_BOUGHT_AMOUNT, INT_MAX);
    EXPECT_EQ(prices.GetNextUnitCost(), INT_MAX) << "the price stops at the largest amount";
    // One more purchase on a full counter leaves it at INT_MAX; wrapping would make it negative,
    // which reads as 0 and would bring back the first price.
    prices.UnitBought();
    EXPECT_EQ(store().getInt(PrefsContainer::UNITS_BOUGHT_AMOUNT), INT_MAX) << "the counter does not wrap";
}

}  // namespace
}  // namespace game
