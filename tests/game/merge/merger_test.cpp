// The merge field: first field and restore, hidden rows, buying squads and
// cells, the battle hand-over, merging, selling and the cell questions.
#include <set>

#include "board_fixture.h"
#include "engine/platform/input/input.h"
#include "game/merge/i_board_interaction.h"
#include "game/merge/ui_cells_mediator_system.h"
#include "game/merge/world_label.h"
#include "game/progress/prefs_container.h"

namespace game::testing {
namespace {

// Builds a merge field through the shared fixture, drives it with calls and engine frames, and
// checks the cells, the money, the saved data and the panels. The usual order is BuildField with
// the open cells, then wiring by SetField where needed, then InitField, and only then money and
// purchases. A restart is played by destroying both the field and ui objects and calling
// RestartSaving before the next BuildField, so state crosses over only through what was saved.
// Animated results are sampled by running a counted number of frames between checks.
class MergerTest : public BoardTest {};

// Half-open range: Range(0, 4) gives 0, 1, 2, 3, and a start at or past the end gives an empty
// list.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
}

// Stands in for the drag-and-merge machine: busy (a drag, merge or sale in
// progress) or idle until the battle starts.
class StandInInteraction final : public IBoardInteraction {
public:
    // Busy is fixed at construction, and EnterIdle clears only the battle flag, so an instance
    // built with true never becomes idle.
    explicit StandInInteraction(bool busy) : _busy(busy) {}
    void UpdateState() override {}
    bool IsIdle() const override { return !_busy && !_inBattle; }
    void EnterIdle() override { _inBattle = false; }
    void EnterBattle() override { _inBattle = true; }

private:
    bool _busy;
    bool _inBattle = false;
};

// ---- cells --------------------------------------------------------------------------

TEST_F(MergerTest, CellTileAnimations) {
    BuildField(4, 4, {0});
    Cell& locked = CellAt(1);
    locked.Init();
    // Cell 1 is not in the open list, so Init gives it the locked picture, and Activate then swaps
    // the picture as well as the lock state.
    EXPECT_EQ(TileOf(1).getComponent<engine::PictureRenderer>()->picture, "locked");
    locked.Activate();
    EXPECT_FALSE(locked.IsLocked());
    EXPECT_EQ(TileOf(1).getComponent<engine::PictureRenderer>()->picture, "tile");

    UnitContainer* squad = factory->CreateUnit(UnitType::Tank, 0);
    CellAt(0).AddUnit(squad, true);
    // Checked before any frame runs: the squad must already be at scale zero and in place, or it
    // would flash at full size first.
    EXPECT_EQ(squad->transform().localScale(), glm::vec3(0.f)) << "grows from nothing";
    EXPECT_EQ(squad->transform().position(), CellAt(0).GetUnitPosition());
    RunFrames(25);
    EXPECT_NEAR(squad->transform().localScale().x, 1.f, 1e-4f);

    // A zero duration switches the tile off inside the call itself, so no frame is run before the
    // check.
    CellAt(2).SetActiveCellVisible(false, 0.f);
    EXPECT_FALSE(TileOf(2).activeSelf()) << "at once with 0";
    CellAt(3).SetActiveCellVisible(false, 1.f);
    // Frames last 0.02 s, so 25 of them reach 0.5 s of the 1 s shrink; the next 30 bring the total
    // to 1.1 s, past the end, where the tile is switched off.
    RunFrames(25);
    EXPECT_TRUE(TileOf(3).activeSelf()) << "shrinking over the duration";
    RunFrames(30);
    EXPECT_FALSE(TileOf(3).activeSelf());
    EXPECT_EQ(TileOf(3).transform().localScale(), glm::vec3(0.f));
}

// ---- hidden rows -----------------------------------------------------------------

struct RowCase {
    int unlockedUntil;  // cells 0 .. unlockedUntil-1 are open
    int firstHidden;    // cells from here on are hidden
};

TEST_F(MergerTest, HidesRowsThatCannotBeBoughtYet) {
    // 16 cells in rows of 4: every row with an open cell shows, and the row
    // after it when that row is complete.
    const RowCase cases[] = {{1, 4}, {4, 8}, {6, 8}, {8, 12}, {12, 16}, {16, 16}};
    // With 6 open cells the second row is only half bought, so cells 0 to 7 show. With 8 it is
    // complete and the third row appears, up to cell 11. With 16 there is no further row to
    // reveal.
    for (const RowCase& c : cases) {
        SCOPED_TRACE("open cells: " + std::to_string(c.unlockedUntil));
        // The previous pass left its cells in the preferences. They have to be gone before saving
        // restarts, or the field would restore them instead of using this case's open cells.
        engine::prefs().deleteKey(PrefsContainer::CELLS_CONFIGURATION_DATA);
        RestartSaving();
        Merger& field = BuildField(16, 4, Range(0, c.unlockedUntil));
        InitField(field);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(TileOf(i).activeSelf(), i < c.firstHidden) << "cell " << i;
        // Both objects go, because the next pass builds a new field and a new ui.
        engine_.destroy(&field.object());
        engine_.destroy(&ui->object());
    }
}

TEST_F(MergerTest, RestoredFieldUnlocksOpenCellsAndHidesRowsBeyondTheNext) {
    Merger& first = BuildField(16, 4, {0, 1, 2, 3});
    InitField(first);
    money->AddMoney(100000);
    for (int i = 0; i < 4; ++i) first.TryBuyNewCell();  // opens 4..7
    engine_.destroy(&first.object());
    engine_.destroy(&ui->object());
    RestartSaving();

    // The same four open cells are passed as the first time, so cells 4 to 7 can be open here only
    // through the saved data.
    Merger& second = BuildField(16, 4, {0, 1, 2, 3});
    InitField(second);
    // Eight open cells fill two rows, so the third row shows as locked tiles and the fourth stays
    // hidden.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(CellAt(i).IsLocked(), i >= 8) << "cell " << i;
        EXPECT_EQ(TileOf(i).activeSelf(), i < 12) << "cell " << i;
    }
    // Every open cell plays the unlock growth from 0.8 of its scale.
    EXPECT_NEAR(TileOf(5).transform().localScale().x, 0.8f, 1e-4f);
    RunFrames(30);
    EXPECT_NEAR(TileOf(5).transform().localScale().x, 1.f, 1e-4f);
}

// ---- first field and restore ----------------------------------------------------

TEST_F(MergerTest, NewGamePlacesTwoSoldiersAndARestartRestoresThemWithoutPrewarm) {
    Merger& first = BuildField(8, 4, Range(0, 4));
    InitField(first);
    EXPECT_EQ(unitsAdded, 2);
    // A new game puts its soldiers on cells 0 and 3. Later tests count on these two cells being
    // taken after InitField.
    for (int i : {0, 3}) {
        ASSERT_TRUE(CellAt(i).HasUnit()) << i;
        EXPECT_EQ(CellAt(i).UnitContainer->Type, UnitType::Soldier);
        EXPECT_EQ(CellAt(i).UnitContainer->Grade, 0);
    }
    EXPECT_FALSE(CellAt(1).HasUnit());
    EXPECT_TRUE(saving->GetRegit().empty()) << "the first squads are not obtained units";
    EXPECT_TRUE(ui->newUnitPanels.empty());
    ASSERT_TRUE(saving->GetCellsConfigurationData().has_value());
    // Locked cells are saved too: the record covers all 8 cells, though only 4 are open.
    EXPECT_EQ(saving->GetCellsConfigurationData()->size(), 8u);

    engine_.destroy(&first.object());
    engine_.destroy(&ui->object());
    RestartSaving();
    // The counter belongs to the fixture and still holds 2 from the first field, so it is cleared
    // before the second one is built.
    unitsAdded = 0;
    Merger& second = BuildField(8, 4, Range(0, 4));
    InitField(second);
    EXPECT_EQ(unitsAdded, 0) << "a restore raises nothing, so Prewarm did not run";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(CellAt(i).HasUnit(), i == 0 || i == 3) << i;
}

TEST_F(MergerTest, SavedRecordsTheFieldCannotHoldAreSkipped) {
    // Saved by a bigger field: a squad on cell 9 and an unknown grade on cell 1.
    engine::prefs().setString(PrefsContainer::CELLS_CONFIGURATION_DATA,
                              R"({"Datas":[{"IsOpen":true,"IsHaveUnit":true,"Type":3,"UnitGrade":2,"CellID":0},)"
                              R"({"IsOpen":true,"IsHaveUnit":true,"Type":1,"UnitGrade":40,"CellID":1},)"
                              R"({"IsOpen":true,"IsHaveUnit":true,"Type":2,"UnitGrade":0,"CellID":9}]})");
    // Saving is restarted after the text is written so that it picks up these records.
    RestartSaving();
    Merger& field = BuildField(8, 4, {0});
    InitField(field);
    ASSERT_TRUE(CellAt(0).HasUnit());
    EXPECT_EQ(CellAt(0).UnitContainer->Type, UnitType::Tank);
    EXPECT_EQ(CellAt(0).UnitContainer->Grade, 2);
    EXPECT_FALSE(CellAt(1).HasUnit());
    // The record of cell 1 is used in part: its unknown grade drops the squad, but its open flag
    // still unlocks the cell, which the list passed to BuildField leaves locked.
    EXPECT_FALSE(CellAt(1).IsLocked());
    for (int i = 2; i < 8; ++i) EXPECT_FALSE(CellAt(i).HasUnit()) << i;
}

// ---- buying squads ------------------------------------------------------------------

TEST_F(MergerTest, FirstFourPurchasesGiveEachKindThenTheRegisterDecides) {
    // All 12 cells are open and two hold the first soldiers, which leaves ten free for the eight
    // purchases below.
    Merger& field = BuildField(12, 4, Range(0, 12));
    InitField(field);
    money->AddMoney(100000);
    const UnitType expected[] = {UnitType::Sniper, UnitType::Artillery, UnitType::Tank, UnitType::Helicopter};
    std::set<int> occupiedBefore = {0, 3};
    int spent = 0;
    for (int n = 0; n < 4; ++n) {
        const int before = money->CurrentMoney();
        field.TryBuyNewUnit();
        spent = before - money->CurrentMoney();
        // The price rises by 100 with each purchase: 100, 200, 300, 400.
        EXPECT_EQ(spent, 100 + 100 * n);
        // The test does not assume which cell a purchase picks. It looks for the occupied cell not
        // yet in the set, then adds it so that the next pass finds only the newer squad.
        int placed = -1;
        for (int i = 0; i < 12; ++i)
            if (CellAt(i).HasUnit() && !occupiedBefore.count(i)) placed = i;
        ASSERT_GE(placed, 0);
        occupiedBefore.insert(placed);
        EXPECT_EQ(CellAt(placed).UnitContainer->Type, expected[n]);
        EXPECT_EQ(CellAt(placed).UnitContainer->Grade, 0);
    }
    EXPECT_EQ(unitsAdded, 2 + 4);
    ASSERT_EQ(ui->newUnitPanels.size(), 4u) << "grade 0 of each bought kind is announced once";
    EXPECT_EQ(ui->newUnitPanels[3], NewUnitData(UnitType::Helicopter, 0));
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::UNITS_BOUGHT_AMOUNT), 4);
    EXPECT_FALSE(ui->priceRefreshes.empty());

    for (int n = 0; n < 4; ++n) field.TryBuyNewUnit();
    int squads = 0;
    for (int i = 0; i < 12; ++i) {
        const UnitContainer* unit = CellAt(i).UnitContainer.get();
        if (!unit) continue;
        ++squads;
        // The soldiers on cells 0 and 3 were there from the start and not bought, so the check on
        // kinds must pass over them.
        if (i == 0 || i == 3) continue;
        EXPECT_NE(unit->Type, UnitType::Soldier) << "from the fifth purchase on only obtained kinds come";
        EXPECT_EQ(unit->Grade, 0);
    }
    // Two first soldiers and eight purchases.
    EXPECT_EQ(squads, 10);
}

TEST_F(MergerTest, OverrideGivesTheOverrideUnit) {
    Merger& field = BuildField(8, 4, Range(0, 8));
    // The override replaces both kind and grade. Without it the first purchase would give a sniper
    // of grade 0, as the purchase order above shows.
    SetField(field, "_isOverrideSpawningUnit", true);
    SetField(field, "_overrideUnitType", UnitType::Tank);
    SetField(field, "_overrideUnitGrade", 4);
    InitField(field);
    money->AddMoney(10000);
    field.TryBuyNewUnit();
    field.TryBuyNewUnit();
    int tanks = 0;
    for (int i = 0; i < 8; ++i)
        if (const UnitContainer* u = CellAt(i).UnitContainer.get(); u && u->Type == UnitType::Tank && u->Grade == 4)
            ++tanks;
    EXPECT_EQ(tanks, 2);
}

TEST_F(MergerTest, PurchaseThatCannotHappenSpendsNothing) {
    // Cells 0 and 3 receive the first soldiers, which leaves cell 1 as the single place a purchase
    // can go.
    Merger& field = BuildField(4, 4, {0, 1, 3});
    InitField(field);
    // Without enough money.
    field.TryBuyNewUnit();
    EXPECT_FALSE(CellAt(1).HasUnit());
    // Without an empty cell.
    money->AddMoney(1000);
    field.TryBuyNewUnit();
    ASSERT_TRUE(CellAt(1).HasUnit());
    // The first purchase took 100 of the 1000, so 900 remain against a price of 200. The next
    // refusal can therefore come only from the full field.
    const int money0 = money->CurrentMoney();
    field.TryBuyNewUnit();
    EXPECT_EQ(money->CurrentMoney(), money0);
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::UNITS_BOUGHT_AMOUNT), 1);
    // Outside the idle state.
    CellAt(1).DestroyUnit();
    field.SetBoardInteraction(std::make_unique<StandInInteraction>(true));
    field.TryBuyNewUnit();
    EXPECT_EQ(money->CurrentMoney(), money0);
    EXPECT_FALSE(CellAt(1).HasUnit());
}

TEST_F(MergerTest, DeveloperKeysBuyASquadAndACell) {
    auto* input = engine_.addModule(std::make_unique<engine::Input>());
    Merger& field = BuildField(8, 4, Range(0, 4));
    InitField(field);
    money->AddMoney(10000);
    input->keyDown("B");
    input->keyDown("C");
    // The frame runs before Tick so that the input module has turned the key events into presses
    // for this frame.
    engine_.runFrame(0.02f);
    field.Tick();
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::UNITS_BOUGHT_AMOUNT), 1);
    EXPECT_FALSE(CellAt(4).IsLocked());
    // No key-up was sent, so in this frame both keys count as held, and Tick must react to the
    // press alone.
    engine_.runFrame(0.02f);
    field.Tick();  // held, not pressed again
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::UNITS_BOUGHT_AMOUNT), 1);
}

// ---- buying cells ----------------------------------------------------------------------

TEST_F(MergerTest, CellPurchaseTakesTheFirstLockedCell) {
    Merger& field = BuildField(8, 4, {0, 1, 2, 3, 4, 5});
    InitField(field);
    // Exactly the price of the first cell, so the balance must end at 0 and the second attempt
    // must fail for lack of money.
    money->AddMoney(300);
    field.TryBuyNewCell();
    EXPECT_FALSE(CellAt(6).IsLocked());
    EXPECT_TRUE(CellAt(7).IsLocked());
    EXPECT_EQ(money->CurrentMoney(), 0);
    field.TryBuyNewCell();  // 800 now, nothing left
    EXPECT_TRUE(CellAt(7).IsLocked());
    // The refused attempt must not raise the counter.
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::CELLS_BOUGHT_AMOUNT), 1);
    ASSERT_TRUE(saving->GetCellsConfigurationData().has_value());
    // The purchase itself updates the saved data; the test makes no separate call to save.
    EXPECT_TRUE((*saving->GetCellsConfigurationData())[6].IsOpen);
}

// The cell button's price tag stands on the cell the button opens next and
// moves on with every purchase; open cells and later locked ones show none.
TEST_F(MergerTest, TheNextCellToBuyCarriesTheCellButtonsPrice) {
    Merger& field = BuildField(8, 4, {0, 1, 2, 3, 4, 5});
    std::vector<engine::Object*> hints;
    std::vector<WorldLabel*> prices;
    for (int i = 0; i < 8; ++i) {
        engine::Object* hint = TileOf(i).createChild("NextCellHint");
        // Hints start switched off, so any that is active later was switched on by the field.
        hint->setActive(false);
        engine::Object* price = hint->createChild("Price");
        price->addComponent<engine::PictureRenderer>();
        prices.push_back(price->addComponent<WorldLabel>());
        hints.push_back(hint);
        // The hint and its label are wired into each cell before InitField, since the first price
        // has to show without any purchase.
        SetField(CellAt(i), "_nextCellHint", engine::Handle<engine::Object>(hint));
        SetField(CellAt(i), "_nextCellPrice", engine::Handle<WorldLabel>(prices.back()));
    }
    // Returns the indices of all active hints. Comparing the whole list proves both that the right
    // cell is marked and that no other one is.
    auto shown = [&hints] {
        std::vector<int> out;
        for (std::size_t i = 0; i < hints.size(); ++i)
            if (hints[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    };
    InitField(field);
    RunFrames(1);
    EXPECT_EQ(shown(), std::vector<int>{6});
    EXPECT_EQ(prices[6]->Text(), "300");

    money->AddMoney(300);
    field.TryBuyNewCell();
    RunFrames(1);
    EXPECT_EQ(shown(), std::vector<int>{7});
    EXPECT_EQ(prices[7]->Text(), "800");

    money->AddMoney(800);
    field.TryBuyNewCell();
    RunFrames(1);
    EXPECT_TRUE(shown().empty()) << "nothing left to buy";
}

TEST_F(MergerTest, LastCellOfARowRevealsTheNextRowCellByCell) {
    // Row 0 is complete and row 1 has two open cells, so the second purchase below is the one that
    // completes a row.
    Merger& field = BuildField(16, 4, Range(0, 6));
    InitField(field);
    money->AddMoney(100000);
    field.TryBuyNewCell();  // cell 6: not last in its row
    for (int i = 8; i < 12; ++i) EXPECT_FALSE(TileOf(i).activeSelf()) << i;
    field.TryBuyNewCell();  // cell 7 completes row 1
    // All four tiles become active at once; the stagger lies only in when each one starts to grow
    // from scale zero.
    for (int i = 8; i < 12; ++i) EXPECT_TRUE(TileOf(i).activeSelf()) << i;
    for (int i = 12; i < 16; ++i) EXPECT_FALSE(TileOf(i).activeSelf()) << i;
    // Delays 0, 0.1, 0.2, 0.3: sample between them.
    auto grown = [&](int i) { return TileOf(i).transform().localScale().x > 0.f; };
    // The frame counts add up: 3, 8, 13 and 18 frames in total. Each sample falls about 0.05 s
    // from the neighbouring start times, so a small shift in timing does not change the result.
    RunFrames(3);  // 0.06 s
    EXPECT_TRUE(grown(8));
    EXPECT_FALSE(grown(9));
    RunFrames(5);  // 0.16 s
    EXPECT_TRUE(grown(9));
    EXPECT_FALSE(grown(10));
    RunFrames(5);  // 0.26 s
    EXPECT_TRUE(grown(10));
    EXPECT_FALSE(grown(11));
    RunFrames(5);  // 0.36 s
    EXPECT_TRUE(grown(11));
}

// ---- battle -----------------------------------------------------------------------------

TEST_F(MergerTest, BattleGetsTheSquadsInCellOrderOnlyWhenIdle) {
    Merger& field = BuildField(8, 4, Range(0, 8));
    InitField(field);
    UnitContainer* tank = Place(6, UnitType::Tank, 1);
    // The pointers are kept before the battle so that the hand-over can be compared by identity:
    // the battle must get these same squads, not new ones of equal kind and grade.
    UnitContainer* soldier0 = CellAt(0).UnitContainer.get();
    UnitContainer* soldier3 = CellAt(3).UnitContainer.get();
    int started = 0;
    // The handler runs inside StartBattle, so its check sees the state at the moment the event is
    // raised.
    field.OnBattleStarted.subscribe([&] {
        ++started;
        EXPECT_TRUE(battles.empty()) << "raised before the flow changes state";
    });

    auto busy = std::make_unique<StandInInteraction>(true);
    field.SetBoardInteraction(std::move(busy));
    field.StartBattle();
    EXPECT_TRUE(battles.empty());
    EXPECT_EQ(started, 0);

    // Replacing the interaction with an idle one is the only change between the refused start and
    // the accepted one.
    field.SetBoardInteraction(std::make_unique<StandInInteraction>(false));
    field.StartBattle();
    ASSERT_EQ(battles.size(), 1u);
    ASSERT_EQ(battles[0].size(), 3u);
    EXPECT_EQ(battles[0][0].get(), soldier0);
    EXPECT_EQ(battles[0][1].get(), soldier3);
    EXPECT_EQ(battles[0][2].get(), tank);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(field.IsCanStartGame());
    field.StartBattle();
    EXPECT_EQ(battles.size(), 1u) << "the field is not used again";
    RunFrames(60);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(TileOf(i).activeSelf()) << i;
}

// ---- merging and selling ----------------------------------------------------------------

TEST_F(MergerTest, MergeRulesAndPartnerSearch) {
    Merger& field = BuildField(8, 4, Range(0, 8));
    InitField(field);
    // The first soldiers are removed so that the squads placed below are the only ones the partner
    // search can meet.
    for (int i : {0, 3}) CellAt(i).DestroyUnit();
    UnitContainer* a = Place(2, UnitType::Sniper, 1);
    Place(5, UnitType::Sniper, 1);
    Place(0, UnitType::Tank, 5);
    Place(7, UnitType::Tank, 5);
    UnitContainer* c = Place(1, UnitType::Sniper, 2);
    Place(4, UnitType::Tank, 1);

    EXPECT_TRUE(field.IsCanMerge(*a, *CellAt(5).UnitContainer));
    EXPECT_FALSE(field.IsCanMerge(*a, *c)) << "different grades";
    EXPECT_FALSE(field.IsCanMerge(*a, *CellAt(4).UnitContainer)) << "different kinds";
    // Both tanks match in kind and grade, but grade 5 has nothing above it, so equal squads are
    // not enough for a merge.
    EXPECT_FALSE(field.IsCanMerge(*CellAt(0).UnitContainer, *CellAt(7).UnitContainer)) << "highest grade";
    EXPECT_EQ(field.GetCellCoupleForUnit(*a), &CellAt(5));
    EXPECT_EQ(field.GetCellCoupleForUnit(*CellAt(0).UnitContainer), nullptr);
    EXPECT_EQ(field.GetCellCoupleForUnit(*c), nullptr) << "never its own cell";
    // The tanks on cells 0 and 7 come earlier in the array but cannot merge, so the search has to
    // pass them and settle on the snipers on 2 and 5.
    const CellsPair pair = field.GetRandomCellsCouple();
    EXPECT_EQ(pair.Cell0.get(), &CellAt(2));
    EXPECT_EQ(pair.Cell1.get(), &CellAt(5));

    // Pairs on 2/5 and 0/7: the first in array order wins.
    CellAt(0).DestroyUnit();
    CellAt(7).DestroyUnit();
    Place(0, UnitType::Artillery, 0);
    Place(7, UnitType::Artillery, 0);
    // Two pairs qualify now. The artillery pair wins because its first member stands on cell 0,
    // even though its partner is the last cell.
    const CellsPair first = field.GetRandomCellsCouple();
    EXPECT_EQ(first.Cell0.get(), &CellAt(0));
    EXPECT_EQ(first.Cell1.get(), &CellAt(7));
}

TEST_F(MergerTest, MergeAnimatesThenReplacesBothSquadsByTheNextGrade) {
    Merger& field = BuildField(8, 4, Range(0, 8));
    InitField(field);
    UnitContainer* a = Place(1, UnitType::Soldier, 2);
    UnitContainer* b = Place(5, UnitType::Soldier, 2);
    int merged = 0, called = 0;
    field.OnUnitsMerged.subscribe([&] { ++merged; });
    // The order of the pair matters: the first cell is emptied and the second receives the result,
    // here from cell 1 to cell 5. The event is raised at once, while the callback waits for the
    // animation to end.
    field.TryMerge(*a, *b, CellsPair(&CellAt(1), &CellAt(5)), [&] { ++called; });
    EXPECT_EQ(merged, 1) << "raised before TryMerge returns";
    EXPECT_EQ(called, 0);
    RunFrames(80);  // about 1.1 s of a 1 s animation, plus frames
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(CellAt(1).HasUnit());
    ASSERT_TRUE(CellAt(5).HasUnit());
    EXPECT_EQ(CellAt(5).UnitContainer->Type, UnitType::Soldier);
    EXPECT_EQ(CellAt(5).UnitContainer->Grade, 3);
    // The key is a fixed prefix followed by the kind's name and the grade, so each combination
    // keeps its own flag for having been announced.
    EXPECT_EQ(engine::prefs().getInt("IS_UNIT_SHOWED_AS_NEWSoldier3"), 1);
    ASSERT_EQ(ui->newUnitPanels.size(), 1u);
    EXPECT_EQ(ui->newUnitPanels[0], NewUnitData(UnitType::Soldier, 3));
    EXPECT_EQ((*saving->GetCellsConfigurationData())[5].UnitGrade, 3);

    // The second soldier of grade 3 is not announced again; grade 4 never is.
    UnitContainer* c = Place(2, UnitType::Soldier, 2);
    UnitContainer* d = Place(6, UnitType::Soldier, 2);
    field.TryMerge(*c, *d, CellsPair(&CellAt(2), &CellAt(6)), [] {});
    RunFrames(80);
    UnitContainer* e = Place(3, UnitType::Soldier, 3);
    // Cell 5 still holds the grade 3 soldier of the first merge. It takes part again here and
    // gives way to the grade 4 one.
    field.TryMerge(*e, *CellAt(5).UnitContainer, CellsPair(&CellAt(3), &CellAt(5)), [] {});
    RunFrames(80);
    EXPECT_EQ(CellAt(5).UnitContainer->Grade, 4);
    EXPECT_EQ(ui->newUnitPanels.size(), 1u);
}

TEST_F(MergerTest, SellingNeedsASecondSquadAndPaysTheRefund) {
    Merger& field = BuildField(4, 4, Range(0, 4));
    InitField(field);
    EXPECT_TRUE(field.IsCanDestroyUnit());
    field.DestroyUnitOnCell(CellAt(0));
    EXPECT_FALSE(CellAt(0).HasUnit());
    // The refund is checked as a range from 65 to 74, both ends included, and not as one fixed
    // amount.
    EXPECT_GE(money->CurrentMoney(), 65);
    EXPECT_LE(money->CurrentMoney(), 74);
    EXPECT_FALSE(field.IsCanDestroyUnit()) << "the last squad stays";
    Place(1, UnitType::Tank, 0);
    EXPECT_TRUE(field.IsCanDestroyUnit());
    // Two squads are on the field at this point, so the refusal that follows comes from the block
    // and not from the rule about the last squad.
    field.BlockDestroying();
    EXPECT_FALSE(field.IsCanDestroyUnit());
}

TEST_F(MergerTest, HintEffectsKeepOrReplaceOlderOnes) {
    // One prefab serves all three effects, so their objects share the name Hint and can be counted
    // together.
    auto hint = std::make_shared<engine::Prefab>("templates/hint.json", std::make_unique<engine::Object>("Hint"));
    ParticlesContainer particles(hint, hint, hint);
    using Type = ParticlesContainer::ParticleType;
    // With false the older effect stays and a second one joins it; with true the older one is
    // replaced. Two calls of each give 2 + 1 = 3 objects.
    particles.CreateParticle(Type::UnitsCanBeMerged, false);
    particles.CreateParticle(Type::UnitsCanBeMerged, false);
    particles.CreateParticle(Type::CurrentDraggingUnit, true);
    particles.CreateParticle(Type::CurrentDraggingUnit, true);
    // Destroyed objects leave the scene only when flushed. Without this the replaced effect could
    // still be among the roots and be counted.
    engine_.flushDestroyed();
    int hints = 0;
    for (const auto& root : engine_.scenes().activeScene().roots()) hints += root->name() == "Hint";
    EXPECT_EQ(hints, 3);
    particles.DestroyParticles(Type::UnitsCanBeMerged);
    EXPECT_FALSE(particles.IsParticleExists(Type::UnitsCanBeMerged));
    EXPECT_TRUE(particles.IsParticleExists(Type::CurrentDraggingUnit));
}

TEST_F(MergerTest, CellQuestionsOfTheMergePanel) {
    Merger& field = BuildField(4, 4, {0, 3});
    InitField(field);
    UICellsMediatorSystem mediator;
    // Before Init the mediator has no field to ask, and it answers false instead of failing.
    EXPECT_FALSE(mediator.IsCanBuyNewCell()) << "no field yet";
    mediator.Init(&field);
    EXPECT_TRUE(mediator.IsCanBuyNewCell());
    EXPECT_FALSE(mediator.IsHaveEmptyCell()) << "both open cells hold a squad";
    money->AddMoney(10000);
    // Cells 1 and 2 are the locked ones. Buying both leaves nothing to buy and gives two open
    // cells without a squad, so both answers flip.
    field.TryBuyNewCell();
    field.TryBuyNewCell();
    EXPECT_FALSE(mediator.IsCanBuyNewCell());
    EXPECT_TRUE(mediator.IsHaveEmptyCell());
}

}  // namespace
}  // namespace game::testing
