// The battle panel and the result screens on the shipped interface template:
// the reward paid once and counted in ten steps with coins, the one button
// that loads once, the level label and the rocket view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/progress/prefs_container.h"
#include "game/ui/battle_panel.h"
#include "game/ui/endgame_money_filler.h"
#include "game/ui/result_panel.h"
#include "ui_fixture.h"

namespace game::testing {
namespace {

using engine::Button;
using engine::RectTransform;
using engine::Text;

// Each test starts from a board of four cells, the first two unlocked and the first holding a
// squad, with the root already initialised on its merge panel.
class ResultPanelsTest : public UiTest {
protected:
    // The order matters: the base makes the content library and the money system, BuildBoard gives
    // the cells mediator its board, and only then does BuildRoot hand both systems to the panels.
    void SetUp() override {
        UiTest::SetUp();
        BuildBoard(4, 2, 1);
        BuildRoot();
    }
    // Raises the button's signal directly, with no pointer or hit test in between, so a press
    // arrives whatever the button's scale is at that moment.
    void Click(const std::string& path) { Get<Button>(path).clicked.raise(); }
    glm::vec2 ButtonScale(const std::string& panel) { return Get<RectTransform>(panel + "/Panel/Button").scale; }
    std::string Label(const std::string& path) { return Get<Text>(path).text; }
};

TEST_F(ResultPanelsTest, TheWinScreenPaysAtOnceCountsInTenStepsAndLoadsTheNextLevelOnce) {
    money->AddMoney(1000);
    // The reward has to be set before the panel is enabled, because enabling is what pays it: 1000
    // + 257 = 1257 straight away, while the label stays at 1000.
    auto& win = root->GetPanel<WinPanel>();
    win.SetMoneyFillingAmount(257);
    std::vector<std::string> counted;
    root->EnablePanel(UIPanelType::Win);
    EXPECT_EQ(money->CurrentMoney(), 1257) << "credited in full before any counting";
    EXPECT_EQ(Label("WinPanel/Money/Text"), "1000") << "the old total until coins land";
    EXPECT_EQ(ButtonScale("WinPanel"), glm::vec2(0.f));

    bool filled = false;
    Get<EndgameMoneyFiller>("WinPanel/Panel/Reward").OnMoneyFilled.subscribe([&] { filled = true; });
    // At most 400 frames of 0.01 s, so a count that never ends fails the ASSERT after 4 s of game
    // time instead of hanging. The label is read once a frame and kept only when it changes, so
    // the frames must stay shorter than a counting step or a value would be missed.
    for (int frame = 0; frame < 400 && !filled; ++frame) {
        RunFrames(1, 0.01f);
        const std::string shown = Label("WinPanel/Panel/Reward/Text");
        if (shown != "+0" && (counted.empty() || counted.back() != shown)) counted.push_back(shown);
    }
    ASSERT_TRUE(filled);
    // Step k shows 257 * k / 10 with the fraction dropped: 25.7 gives +25, 128.5 gives +128, and
    // the tenth step lands on exactly +257.
    EXPECT_EQ(counted,
              (std::vector<std::string>{"+25", "+51", "+77", "+102", "+128", "+154", "+179", "+205", "+231", "+257"}));
    // One more second for what follows the count: the last coins reaching the total and the button
    // growing from zero.
    RunFrames(100, 0.01f);
    EXPECT_EQ(Label("WinPanel/Money/Text"), "1257") << "the last coin brings the total up";
    EXPECT_GT(ButtonScale("WinPanel").x, 0.f) << "the button pops in once the count is over";

    Click("WinPanel/Panel/Button");
    Click("WinPanel/Panel/Button");
    EXPECT_EQ(loads, std::vector<LevelLoadType>{LevelLoadType::NextLevel}) << "a second press does nothing";
    EXPECT_EQ(money->CurrentMoney(), 1257);
}

TEST_F(ResultPanelsTest, ALoseScreenWithNothingToPayShowsItsButtonRightAfterTheSlideAndReloads) {
    money->AddMoney(300);
    root->GetPanel<LosePanel>().SetMoneyFillingAmount(0);
    root->EnablePanel(UIPanelType::Failed);
    // 40 frames of 0.02 s are 0.8 s, enough for the slide to end; the 30 frames further down add
    // 0.6 s for the button. With a reward of 0 there is no count to wait for.
    RunFrames(40, 0.02f);  // the slide takes 0.6 s
    EXPECT_EQ(money->CurrentMoney(), 300);
    EXPECT_EQ(Label("LosePanel/Panel/Reward/Text"), "+0");
    RunFrames(30, 0.02f);
    EXPECT_GT(ButtonScale("LosePanel").x, 0.f);
    Click("LosePanel/Panel/Button");
    EXPECT_EQ(loads, std::vector<LevelLoadType>{LevelLoadType::ReloadLevel});
}

TEST_F(ResultPanelsTest, TheBattlePanelNamesTheLevelAndRegrowsTheRocketViewOnEveryShowing) {
    engine::prefs().setInt(PrefsContainer::LEVELS_PASSED_AMOUNT, 7);
    // The label is already set when Init returns, so the root built in SetUp, before the
    // preference was written, can't show it. That root is destroyed and flushed before a new one
    // subscribes to the same systems; 7 levels passed then read as LEVEL 8.
    engine_.destroy(&root->object());
    engine_.flushDestroyed();
    BuildRoot();
    EXPECT_EQ(Label("BattlePanel/LevelName"), "LEVEL 8");

    auto& battle = root->GetPanel<BattlePanel>();
    // Read before the first showing, since showing the panel sets the scale to zero and grows it
    // back to this value.
    const glm::vec2 authored = Get<RectTransform>("BattlePanel/AbilityView").scale;
    money->AddMoney(450);
    root->EnablePanel(UIPanelType::BattleState);
    EXPECT_EQ(Label("BattlePanel/Money/Text"), "450");
    EXPECT_EQ(Get<RectTransform>("BattlePanel/AbilityView").scale, glm::vec2(0.f));
    RunFrames(40, 0.02f);
    EXPECT_EQ(Get<RectTransform>("BattlePanel/AbilityView").scale, authored);

    battle.DeactivateAbilityPanel();
    // Leaving for the merge panel and coming back makes the battle panel run its showing again,
    // this time with the ability view switched off.
    root->EnablePanel(UIPanelType::MergeState);
    root->EnablePanel(UIPanelType::BattleState);
    RunFrames(40, 0.02f);
    EXPECT_FALSE(Find("BattlePanel/AbilityView").activeSelf()) << "showing the panel keeps a hidden view hidden";
    battle.ActivateAbilityPanel();
    // No frame runs between the activation and this check, so the view must already stand at its
    // full scale.
    EXPECT_EQ(Get<RectTransform>("BattlePanel/AbilityView").scale, authored);
}

}  // namespace
}  // namespace game::testing
