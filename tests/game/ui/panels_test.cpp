// The merge panel, the new-unit panel, the progress map and the money
// counter, on the shipped interface template.
#include <gtest/gtest.h>

#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"
#include "game/types/payload_data.h"
#include "game/ui/map_progress_panel.h"
#include "game/ui/money_text_meta_panel.h"
#include "ui_fixture.h"

namespace game::testing {
namespace {

using engine::Button;
using engine::Image;
using engine::RectTransform;
using engine::Text;

// These tests build the interface over a merge board, change money, preferences or the shown
// panel, and read back labels, sprites, scales and button states. Where both are needed, the board
// is built before the root. Animations advance by frames of 0.02 s, so a frame count stands for a
// point in an animation, and several tests first wait until the entrance has freed the battle
// button. Tables such as this one pair the inputs of a case with the result expected on screen.
struct PriceCase {
    const char* name;
    int money, unitsBought, cellsBought;
    int cells, open, occupied;
    bool unitUsable, cellUsable, cellFull;
    const char* unitLabel;
    const char* cellLabel;
};

TEST_F(UiTest, BuyButtonsFollowMoneyRoomAndLockedCells) {
    // A row holds the money, the units and cells bought so far, then the board's cells, open cells
    // and occupied cells, then what must be shown. In the first row one of two open cells is free;
    // in the second both are taken, so the same 250 buys no unit.
    const PriceCase cases[] = {
        // 250 money: the 200 squad is affordable, the 300 cell is not.
        {"affordable squad", 250, 1, 0, 4, 2, 1, true, false, false, "200", "300"},
        {"no empty cell", 250, 1, 0, 4, 2, 2, false, false, false, "200", "300"},
        {"both affordable", 5000, 0, 1, 4, 2, 0, true, true, false, "100", "800"},
        // Every cell bought: the full part, whatever the money; the hidden
        // label keeps the price it last showed.
        {"every cell bought", 5000, 0, 0, 4, 4, 0, true, false, true, "100", "800"},
    };
    BuildBoard(4, 2, 1);
    BuildRoot();
    // The rows depend on their order, because the root stays while the board is replaced. The last
    // row expects the cell label 800, left over from the row before; its own count of 0 cells
    // bought would give 300.
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The prices follow these stored counts, so they must be written before the panel is
        // updated: no unit bought gives 100, one gives 200; no cell bought gives 300, one gives
        // 800.
        engine::prefs().setInt(PrefsContainer::UNITS_BOUGHT_AMOUNT, c.unitsBought);
        engine::prefs().setInt(PrefsContainer::CELLS_BOUGHT_AMOUNT, c.cellsBought);
        // The flush makes the old board go now, so that it is not still waiting for destruction
        // when the next one is built.
        engine_.destroy(&board->object());
        engine_.flushDestroyed();
        BuildBoard(c.cells, c.open, c.occupied);
        merge->UpdateMoneyTextValues(c.money);

        const auto& unit = Get<Button>("MergePanel/UnitSlot/BuyUnitButton");
        const auto& cell = Get<Button>("MergePanel/CellSlot/BuyCellButton");
        EXPECT_EQ(unit.interactable, c.unitUsable);
        EXPECT_EQ(Get<Image>("MergePanel/UnitSlot/BuyUnitButton").sprite, c.unitUsable ? "button" : "");
        EXPECT_EQ(cell.interactable, c.cellUsable);
        EXPECT_EQ(Get<Image>("MergePanel/CellSlot/BuyCellButton").sprite, c.cellUsable ? "button" : "");
        EXPECT_EQ(Find("MergePanel/CellSlot/BuyCellButton/FullPart").activeSelf(), c.cellFull);
        EXPECT_EQ(Find("MergePanel/CellSlot/BuyCellButton/MoneyPart").activeSelf(), !c.cellFull);
        EXPECT_EQ(Get<Text>("MergePanel/UnitSlot/BuyUnitButton/Price").text, c.unitLabel);
        EXPECT_EQ(Get<Text>("MergePanel/CellSlot/BuyCellButton/MoneyPart/Price").text, c.cellLabel);
    }
}

TEST_F(UiTest, MoneyChangesRedrawCounterAndPrices) {
    BuildBoard(4, 2, 0);
    BuildRoot();
    auto& label = Get<Text>("MergePanel/Money/Text");
    auto& labelRect = Get<RectTransform>("MergePanel/Money/Text");
    // 80 frames are 1.6 s, longer than the 1.35 s the entrance takes, so it is over before the
    // money changes.
    RunFrames(80);
    money->AddMoney(150);
    EXPECT_EQ(label.text, "150");
    EXPECT_FLOAT_EQ(labelRect.scale.x, 1.2f);  // the bump starts at once
    // With no unit bought the price is 100. The 150 covers it; the 50 left after the removal below
    // does not, so the button must lock again.
    EXPECT_TRUE(Get<Button>("MergePanel/UnitSlot/BuyUnitButton").interactable);
    // A second change mid-bump must not make the bumped scale the new rest.
    RunFrames(2);
    money->TryRemoveMoney(100);
    EXPECT_EQ(label.text, "50");
    EXPECT_FALSE(Get<Button>("MergePanel/UnitSlot/BuyUnitButton").interactable);
    RunFrames(10);
    EXPECT_FLOAT_EQ(labelRect.scale.x, 1.f);

    // A purchase counted by the price system redraws the next price.
    money->AddMoney(1000);
    prices->UnitBought();
    EXPECT_EQ(Get<Text>("MergePanel/UnitSlot/BuyUnitButton/Price").text, "200");
    prices->CellBought();
    EXPECT_EQ(Get<Text>("MergePanel/CellSlot/BuyCellButton/MoneyPart/Price").text, "800");
}

TEST_F(UiTest, DestroyedMergePanelStopsListeningToMoney) {
    BuildBoard(4, 2, 0);
    BuildRoot();
    // The count is taken while the interface is alive, so the test needs no knowledge of other
    // subscribers. Destroying the root must take away exactly two, and the count is read after the
    // flush because the panels go with it.
    const std::size_t listening = money->OnMoneyValueChanged.subscriberCount();
    engine_.destroy(&root->object());
    engine_.flushDestroyed();
    EXPECT_EQ(money->OnMoneyValueChanged.subscriberCount(), listening - 2);
    money->AddMoney(10);  // nothing left to redraw, nothing to crash
}

TEST_F(UiTest, MoneyCounterCapturesItsRestingScaleOnFirstUse) {
    engine::Object* object = engine_.scenes().activeScene().createObject("Counter");
    auto* text = object->createChild("Text")->addComponent<Text>();
    auto& labelRect = *text->object().addComponent<RectTransform>();
    // The scale is set before the first SetText, which takes it as the resting scale. A value
    // other than 1 exposes a counter that assumes 1: the bump must start at 0.8 * 1.2 = 0.96 and
    // settle at 0.8.
    labelRect.scale = {0.8f, 0.8f};
    auto& counter = *object->addComponent<MoneyTextMetaPanel>();
    // This counter is assembled by hand and not from the template, so its label reference has to
    // be filled in by field name.
    SetField(counter, "_text", engine::Handle<Text>(text));
    counter.SetText(7, true);
    EXPECT_EQ(text->text, "7");
    EXPECT_FLOAT_EQ(labelRect.scale.x, 0.96f);
    RunFrames(10);
    EXPECT_FLOAT_EQ(labelRect.scale.y, 0.8f);
    // With false the text changes without a bump, so the scale is still at rest right after the
    // call, with no frame in between.
    counter.SetText(8, false);
    EXPECT_FLOAT_EQ(labelRect.scale.y, 0.8f);
}

TEST_F(UiTest, EntranceAnimationSlidesInAndFreesTheBattleButtonAfterASecond) {
    BuildBoard(4, 2, 0);
    // The buttons rest at the middle of their slots, which the screen's shape places.
    const glm::vec2 authoredBattle{0.f, 0.f};
    BuildRoot();
    auto& battle = Get<Button>("MergePanel/BattleSlot/BattleButton");
    auto& battleRect = Get<RectTransform>("MergePanel/BattleSlot/BattleButton");
    auto& cellRect = Get<RectTransform>("MergePanel/CellSlot/BuyCellButton");
    auto& mapRect = Get<RectTransform>("MergePanel/MapSlot/ProgressMap");
    EXPECT_FALSE(battle.interactable);
    // 0.3 * 1920 is 576 units, so the bound of 500 leaves some room and still proves that the
    // button starts far below its place.
    EXPECT_LT(battleRect.position.y, authoredBattle.y - 500.f);  // 0.3 of the 1920 canvas below
    EXPECT_FLOAT_EQ(mapRect.scale.x, 0.f);
    RunFrames(45);  // 0.9 s
    EXPECT_FALSE(battle.interactable);
    // This brings the total to 60 frames, or 1.2 s. The button is already usable although its
    // slide lasts until 1.25 s. The ten frames after that reach 1.4 s, past the end of the map's
    // growth.
    RunFrames(15);
    EXPECT_TRUE(battle.interactable);
    RunFrames(10);  // the battle button and the map finish after 1.25 and 1.35 s
    EXPECT_NEAR(battleRect.position.y, authoredBattle.y, 1e-3f);
    EXPECT_NEAR(cellRect.position.y, 0.f, 1e-3f);
    EXPECT_NEAR(mapRect.scale.x, 1.f, 1e-4f);

    // Back from the pause screen: usable at once, wherever the slide was.
    root->EnablePanel(UIPanelType::MergeState, PayloadData(true));
    RunFrames(5);
    root->EnablePanel(UIPanelType::Pause);
    EXPECT_FALSE(merge->object().activeSelf());
    // No frame runs between the return and the check, so the button cannot depend on the
    // interrupted entrance reaching its one-second mark.
    root->EnablePreviousPanel();
    EXPECT_TRUE(battle.interactable);
}

TEST_F(UiTest, AttackButtonPopsOutThenInWithTheCallbackFirst) {
    BuildBoard(4, 2, 0);
    BuildRoot();
    // 60 frames are 1.2 s, past the point where the entrance frees the battle button. The lock
    // checked below therefore comes from SetActiveAttackButton.
    RunFrames(60);
    auto& battle = Get<Button>("MergePanel/BattleSlot/BattleButton");
    auto& rect = Get<RectTransform>("MergePanel/BattleSlot/BattleButton");
    // Hiding accepts a null callback. The button locks in the call itself, before a frame has run,
    // and is shrunk to nothing within eight frames (0.16 s).
    merge->SetActiveAttackButton(false, nullptr);
    EXPECT_FALSE(battle.interactable);
    RunFrames(8);
    EXPECT_NEAR(rect.scale.x, 0.f, 1e-4f);
    EXPECT_FALSE(battle.interactable);

    // Starts as true, the value the test rejects, so a callback that did not run cannot pass for
    // one that found the button locked.
    bool interactableInCallback = true;
    int replaced = 0, callbacks = 0;
    merge->SetActiveAttackButton(true, [&] { ++replaced; });
    RunFrames(2);
    // Two frames into the first pop-in, this call must drop that animation together with its
    // callback: replaced stays 0 while callbacks reaches 1. The new callback runs before the
    // button is unlocked, so it can still prepare things before a click is accepted.
    merge->SetActiveAttackButton(true, [&] {  // replaces the running pop-in
        ++callbacks;
        interactableInCallback = battle.interactable;
    });
    RunFrames(8);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(interactableInCallback);
    EXPECT_TRUE(battle.interactable);
    EXPECT_NEAR(rect.scale.x, MergePanel::ATTACK_BUTTON_SCALE, 1e-4f);
}

TEST_F(UiTest, ButtonsRaiseTheRootsEventsAndPauseSwitches) {
    BuildBoard(4, 2, 0);
    BuildRoot();
    int cell = 0, unit = 0, battle = 0;
    root->OnBuyNewCellButtonPressed.subscribe([&] { ++cell; });
    root->OnBuyNewUnitButtonPressed.subscribe([&] { ++unit; });
    root->OnStartBattleButtonPressed.subscribe([&] { ++battle; });
    // The clicks are raised by hand and not tapped, so money and the state of the buttons play no
    // part. What is tested is the path from a button through its panel to the root's event, with
    // one event for one click.
    Get<Button>("MergePanel/CellSlot/BuyCellButton").clicked.raise();
    Get<Button>("MergePanel/UnitSlot/BuyUnitButton").clicked.raise();
    Get<Button>("MergePanel/UnitSlot/BuyUnitButton").clicked.raise();
    Get<Button>("MergePanel/BattleSlot/BattleButton").clicked.raise();
    EXPECT_EQ(cell, 1);
    EXPECT_EQ(unit, 2);
    EXPECT_EQ(battle, 1);
    Get<Button>("MergePanel/PauseButton").clicked.raise();
    EXPECT_EQ(root->CurrentPanelType(), UIPanelType::Pause);
    // The panel that was left is recorded apart from the current one, so the pause screen has
    // somewhere to go back to.
    EXPECT_EQ(root->BeforePausePanelType(), UIPanelType::MergeState);
}

// One announcement and the grade slots it must light, filled from the first without gaps. It is
// not one slot for one grade: the tank at 3 lights two, the soldier at 0 still lights the first,
// and the helicopter at 9 lights all four and no more.
struct AnnouncementCase {
    UnitType type;
    int grade;
    bool lit[4];
};

TEST_F(UiTest, NewUnitPanelLightsGradesUpToTheOneReachedAndClosesToTheBoard) {
    BuildBoard(4, 2, 0);
    BuildRoot();
    RunFrames(60);
    for (const AnnouncementCase& c : {AnnouncementCase{UnitType::Tank, 3, {true, true, false, false}},
                                      AnnouncementCase{UnitType::Soldier, 0, {true, false, false, false}},
                                      AnnouncementCase{UnitType::Helicopter, 9, {true, true, true, true}}}) {
        SCOPED_TRACE(c.grade);
        root->ShowNewUnitPanel(c.type, c.grade);
        EXPECT_EQ(root->CurrentPanelType(), UIPanelType::NewUnit);
        EXPECT_TRUE(newUnit->object().activeSelf());
        EXPECT_FALSE(merge->object().activeSelf());
        // The expected name comes from the catalogue for the same type and grade, so the test does
        // not depend on the wording.
        EXPECT_EQ(Get<Text>("NewUnitPanel/Name").text, catalogue->GetUnitName(c.type, c.grade));
        for (int i = 0; i < 4; ++i) {
            const std::string slot = "NewUnitPanel/Grades/Slot" + std::to_string(i);
            EXPECT_EQ(Find(slot + "/Icon").activeSelf(), c.lit[i]) << i;
            EXPECT_EQ(Get<Image>(slot).sprite, c.lit[i] ? "circle" : "lock") << i;
            EXPECT_FALSE(Get<Image>(slot + "/Icon").sprite.empty()) << "icons of unreached grades load too";
        }
        auto& picture = Get<RectTransform>("NewUnitPanel/Picture");
        auto& close = Get<RectTransform>("NewUnitPanel/CloseButton");
        // Read before a frame has run. The round before left the picture at 1, so opening the
        // panel must set it back to 0 each time.
        EXPECT_FLOAT_EQ(picture.scale.x, 0.f);
        RunFrames(50);  // the picture has grown, the close button not yet
        EXPECT_NEAR(picture.scale.x, 1.f, 1e-4f);
        RunFrames(20);
        // Only ever scaled to 0.7, never reset: a second announcement finds it there.
        EXPECT_NEAR(close.scale.x, NewUnitPanel::CLOSE_BUTTON_SCALE, 1e-4f);

        // Closing also puts the merge panel back, the state from which the next case has to start.
        Get<Button>("NewUnitPanel/CloseButton").clicked.raise();
        EXPECT_EQ(root->CurrentPanelType(), UIPanelType::MergeState);
        EXPECT_FALSE(newUnit->object().activeSelf());
        // No entrance animation: the battle button is usable at once.
        EXPECT_TRUE(Get<Button>("MergePanel/BattleSlot/BattleButton").interactable);
        EXPECT_NEAR(Get<RectTransform>("MergePanel/BattleSlot/BattleButton").position.y, 0.f, 1e-3f);
    }
}

// A number of passed levels and the map it must give: the sprites of the five nodes, the level
// numbers at both ends and how far the path is filled.
struct MapCase {
    int passed;
    const char* sprites[5];
    const char* firstLabel;
    const char* lastLabel;
    float fill;
};

TEST_F(UiTest, ProgressMapShowsThePlaceInTheGroupOfFive) {
    BuildBoard(4, 2, 0);
    BuildRoot();
    auto& map = Get<MapProgressPanel>("MergePanel/MapSlot/ProgressMap");
    // With 7 passed, the group starts after 7 / 5 * 5 = 5 levels, so the ends read 6 and 10. The
    // place in it is 7 % 5 = 2: two coins, the star on node 2, and a fill of 2 / 4 = 0.5. At 10
    // the place is 0 again and the next group begins; at 14 it is 4, which fills the path.
    const MapCase cases[] = {
        {0, {"star", "circle", "circle", "circle", "circle"}, "1", "5", 0.f},
        {7, {"coin", "coin", "star", "circle", "circle"}, "6", "10", 0.5f},
        {10, {"star", "circle", "circle", "circle", "circle"}, "11", "15", 0.f},
        {14, {"coin", "coin", "coin", "coin", "star"}, "11", "15", 1.f},
        {-3, {"star", "circle", "circle", "circle", "circle"}, "1", "5", 0.f},  // a damaged store reads as none passed
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.passed);
        engine::prefs().setInt(PrefsContainer::LEVELS_PASSED_AMOUNT, c.passed);
        // The same map is redrawn for each row, so an update must also undo the last one: going
        // from 7 to 10 turns coins back into a star and a circle.
        map.UpdateProgress();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Get<Image>("MergePanel/MapSlot/ProgressMap/Node" + std::to_string(i)).sprite, c.sprites[i]) << i;
        EXPECT_EQ(Get<Text>("MergePanel/MapSlot/ProgressMap/Node0/Number").text, c.firstLabel);
        EXPECT_EQ(Get<Text>("MergePanel/MapSlot/ProgressMap/Node4/Number").text, c.lastLabel);
        EXPECT_FLOAT_EQ(Get<Image>("MergePanel/MapSlot/ProgressMap/PathFill").fillAmount, c.fill);
    }
}

}  // namespace
}  // namespace game::testing
