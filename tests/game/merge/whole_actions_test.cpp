// Each player action on the board is saved whole or not at all: with one of
// its writes refused by the database, nothing of the action is on disk; with
// none refused, all of it is. Purchase counters at their limits.
#include <SQLiteCpp/SQLiteCpp.h>

#include <functional>
#include <limits>
#include <map>
#include <tuple>

#include "board_fixture.h"
#include "game/progress/prefs_container.h"

namespace game::testing {
namespace {

class WholeActionsTest : public BoardTest {
public:
    // For the actions of the table below.
    using BoardTest::CellAt;
    using BoardTest::RunFrames;

protected:
    std::filesystem::path Database() const { return prefs_->dir() / "prefs.db"; }

    // Every saved key and value, as an outside reader of prefs.db sees them.
    std::map<std::string, std::string> SavedState() const {
        SQLite::Database db(Database(), SQLite::OPEN_READONLY);
        SQLite::Statement rows(db, "SELECT key, quote(value) FROM prefs");
        std::map<std::string, std::string> state;
        while (rows.executeStep()) state[rows.getColumn(0).getString()] = rows.getColumn(1).getString();
        return state;
    }

    // From now on the database refuses every write of `key`.
    void RefuseWritesOf(const std::string& key) const {
        SQLite::Database db(Database(), SQLite::OPEN_READWRITE);
        for (const char* when : {"INSERT", "UPDATE"})
            db.exec(std::string("CREATE TRIGGER refuse_") + when + " BEFORE " + when + " ON prefs WHEN NEW.key = '" +
                    key + "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
};

struct ActionCase {
    const char* name;
    // The action's last write: refusing it must undo the earlier ones.
    std::string refusedKey;
    std::vector<std::string> changedKeys;
    std::function<void(WholeActionsTest&, Merger&)> act;
};

const ActionCase kActions[] =
    {
        {"Purchase",
         PrefsContainer::UNITS_BOUGHT_AMOUNT,
         {PrefsContainer::MONEY_AMOUNT, PrefsContainer::BOUGHT_UNITS_REGIT, PrefsContainer::CELLS_CONFIGURATION_DATA,
          PrefsContainer::UnitShowedAsNewKey(UnitType::Sniper, 0), PrefsContainer::UNITS_BOUGHT_AMOUNT},
         [](WholeActionsTest&, Merger& field) { field.TryBuyNewUnit(); }},
        {"CellPurchase",
         PrefsContainer::CELLS_BOUGHT_AMOUNT,
         {PrefsContainer::MONEY_AMOUNT, PrefsContainer::CELLS_CONFIGURATION_DATA, PrefsContainer::CELLS_BOUGHT_AMOUNT},
         [](WholeActionsTest&, Merger& field) { field.TryBuyNewCell(); }},
        {"Merge",
         PrefsContainer::CELLS_CONFIGURATION_DATA,
         {PrefsContainer::BOUGHT_UNITS_REGIT, PrefsContainer::CELLS_CONFIGURATION_DATA},
         [](WholeActionsTest& t, Merger& field) {
    field.TryMerge(*t.CellAt(0).UnitContainer, *t.CellAt(3).UnitContainer, CellsPair(&t.CellAt(0), &t.CellAt(3)),
                   [] {});
    t.RunFrames(80);
    ASSERT_EQ(t.CellAt(3).UnitContainer->Grade, 1) << "the merge ran";
         }},
        {"Sale",
         PrefsContainer::CELLS_CONFIGURATION_DATA,
         {PrefsContainer::MONEY_AMOUNT, PrefsContainer::CELLS_CONFIGURATION_DATA},
         [](WholeActionsTest& t, Merger& field) { field.DestroyUnitOnCell(t.CellAt(0)); }},
};

class WholeActionTest : public WholeActionsTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// Two soldiers of grade 0 on cells 0 and 3 of a field of 8 cells with the
// first row open, and money for anything.
TEST_P(WholeActionTest, IsSavedWholeOrNotAtAll) {
    const auto [index, refused] = GetParam();
    const ActionCase& action = kActions[index];
    Merger& field = BuildField(8, 4, {0, 1, 2, 3});
    InitField(field);
    money->AddMoney(100000);
    const auto before = SavedState();
    if (refused) RefuseWritesOf(action.refusedKey);

    ::testing::internal::CaptureStderr();
    action.act(*this, field);
    const std::string errors = ::testing::internal::GetCapturedStderr();

    const auto after = SavedState();
    if (refused) {
        EXPECT_EQ(after, before) << "nothing of the action is saved";
        EXPECT_NE(errors.find(action.refusedKey), std::string::npos) << errors;
        EXPECT_TRUE(engine::prefs().savingFailed());
        return;
    }
    EXPECT_EQ(errors, "");
    for (const std::string& key : action.changedKeys) {
        const auto was = before.find(key);
        const auto now = after.find(key);
        ASSERT_NE(now, after.end()) << key;
        EXPECT_TRUE(was == before.end() || was->second != now->second) << key << " is saved";
    }
}

INSTANTIATE_TEST_SUITE_P(BoardActions, WholeActionTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kActions))),
                                            ::testing::Bool()),
                         [](const auto& info) {
    return std::string(kActions[std::get<0>(info.param)].name) +
           (std::get<1>(info.param) ? "WithAWriteRefused" : "Saved");
});

// A purchase made while saving fails is not forgotten: the next price counts
// it, and the first save that works holds it with everything after it.
TEST_F(WholeActionsTest, APurchaseMadeWhileSavingFailsIsSavedWholeOnceSavingWorks) {
    Merger& field = BuildField(8, 4, {0, 1, 2, 3});
    InitField(field);
    money->AddMoney(1000);
    RefuseWritesOf(PrefsContainer::UNITS_BOUGHT_AMOUNT);
    ::testing::internal::CaptureStderr();
    field.TryBuyNewUnit();
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(engine::prefs().savingFailed());
    EXPECT_EQ(money->CurrentMoney(), 900);
    EXPECT_EQ(prices->GetNextUnitCost(), 200) << "the unsaved purchase still counts";

    {
        SQLite::Database db(Database(), SQLite::OPEN_READWRITE);
        db.exec("DROP TRIGGER refuse_INSERT; DROP TRIGGER refuse_UPDATE");
    }
    field.TryBuyNewUnit();
    EXPECT_FALSE(engine::prefs().savingFailed());
    const auto saved = SavedState();
    EXPECT_EQ(saved.at(PrefsContainer::MONEY_AMOUNT), "700");
    EXPECT_EQ(saved.at(PrefsContainer::UNITS_BOUGHT_AMOUNT), "2");
    const std::string board = saved.at(PrefsContainer::CELLS_CONFIGURATION_DATA);
    int squads = 0;
    for (std::size_t at = 0; (at = board.find("\"IsHaveUnit\":true", at)) != std::string::npos; ++at) ++squads;
    EXPECT_EQ(squads, 4) << board;
}

TEST_F(WholeActionsTest, PurchaseCountersAtTheirLimitsNeitherWrapNorMakePurchasesFree) {
    const std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    Merger& field = BuildField(8, 4, {0, 1, 2, 3});
    InitField(field);
    // A negative counter is unusable: kept aside and read as 0, so the
    // purchase costs the first price.
    engine::prefs().setInt(PrefsContainer::UNITS_BOUGHT_AMOUNT, -100);
    money->AddMoney(1000);
    ::testing::internal::CaptureStderr();
    field.TryBuyNewUnit();
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("UNITS_BOUGHT_AMOUNT"), std::string::npos) << warnings;
    EXPECT_EQ(money->CurrentMoney(), 900);
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::UNITS_BOUGHT_AMOUNT), 1);

    // At the largest count the purchase neither wraps the counter nor its price.
    engine::prefs().setInt(PrefsContainer::UNITS_BOUGHT_AMOUNT, largest);
    money->AddMoney(largest);
    field.TryBuyNewUnit();
    EXPECT_EQ(money->CurrentMoney(), 0);
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::UNITS_BOUGHT_AMOUNT), largest);
    int squads = 0;
    for (int i = 0; i < 4; ++i) squads += CellAt(i).HasUnit();
    EXPECT_EQ(squads, 4);
}

}  // namespace
}  // namespace game::testing
