// The interface root's switching and history, on a root built in code with
// panels that record what the root asks of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/types/payload_data.h"
#include "game/ui/ui_root.h"
#include "ui_fixture.h"

namespace game::testing {
namespace {

// One log shared by all the RecordingPanel classes, so the order of calls across different panels
// can be compared. UIRootTest clears it before each test.
std::vector<std::string> calls;

// One class per panel type, as the root registers panels by class.
template <int N>
class RecordingPanel : public UIPanel {
    ENGINE_REFLECTED(RecordingPanel)
public:
    static void describe(engine::Fields<RecordingPanel>& f) { f.template base<UIPanel>(); }
    // The base runs first in each override, so the panel really is switched as well as recorded.
    void Enable() override {
        UIPanel::Enable();
        calls.push_back("enable" + std::to_string(N));
    }
    // The suffix tells whether the payload asked for the show animation: panel 1 logs "payload1+"
    // with it and "payload1-" without. A payload of another type stops the program inside
    // PayloadAs.
    void Enable(const std::any& payload) override {
        UIPanel::Enable(payload);
        const bool animated = PayloadAs<PayloadData>(payload, "RecordingPanel").IsShowAnimation;
        calls.push_back("payload" + std::to_string(N) + (animated ? "+" : "-"));
    }
    void Disable() override {
        UIPanel::Disable();
        calls.push_back("disable" + std::to_string(N));
    }
    int localInits = 0;

protected:
    void LocalInit() override {
        ++localInits;
        calls.push_back("init" + std::to_string(N));
    }
};
// Each N gets its own pair of statics, and so its own type and name, such as "RecordingPanel2".
// The string is static too, because the type info is made from its character pointer and lasts
// until exit.
template <int N>
const engine::TypeInfo& RecordingPanel<N>::staticType() {
    static const std::string name = "RecordingPanel" + std::to_string(N);
    static engine::TypeInfo info =
        engine::detail::makeTypeInfo<RecordingPanel<N>>(name.c_str(), engine::TypeKind::Component);
    return info;
}

class UIRootTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }

    // Only collects an entry; the root sees it when Init copies the list over, so panels are added
    // before Init. Each N may be used once per root, as a second panel of the same class is
    // refused.
    template <int N>
    RecordingPanel<N>* AddPanel(UIPanelType type) {
        auto* panel = rootObject->createChild("Panel" + std::to_string(N))->addComponent<RecordingPanel<N>>();
        entries.push_back({type, panel});
        return panel;
    }
    // The systems are left empty, which is enough here because the recording panels never use
    // them.
    void Init() {
        SetField(*root, "_uiPanels", entries);
        root->Init(UISystems{});
    }

    // The order of these members matters: the root object is created in this engine's scene and
    // the root component on that object, each by its own initialiser.
    engine::Engine engine_;
    engine::Object* rootObject = engine_.scenes().activeScene().createObject("UIRoot");
    UIRoot* root = rootObject->addComponent<UIRoot>();
    std::vector<UIRoot::PanelData> entries;
};

TEST_F(UIRootTest, InitRunsEveryLocalInitBeforeShowingTheMergePanelAnimated) {
    auto* merge = AddPanel<1>(UIPanelType::MergeState);
    auto* battle = AddPanel<2>(UIPanelType::BattleState);
    Init();
    // Both inits come before any switching. The merge panel is then shown through the payload
    // overload with animation, and the other panel is told to hide though it was never shown.
    EXPECT_EQ(calls, (std::vector<std::string>{"init1", "init2", "payload1+", "disable2"}));
    EXPECT_EQ(root->CurrentPanelType(), UIPanelType::MergeState);
    EXPECT_EQ(root->PreviousPanelType(), UIPanelType::None);
    EXPECT_TRUE(merge->object().activeSelf());
    EXPECT_FALSE(battle->object().activeSelf());
    EXPECT_EQ(&root->GetPanel<RecordingPanel<2>>(), battle);
}

TEST_F(UIRootTest, HistoryOfSwitches) {
    AddPanel<1>(UIPanelType::MergeState);
    AddPanel<2>(UIPanelType::BattleState);
    AddPanel<7>(UIPanelType::Pause);
    AddPanel<8>(UIPanelType::Cheats);
    Init();

    // Pause from the battle and back: the battle panel's plain Enable.
    root->EnablePanel(UIPanelType::BattleState);
    root->EnablePanel(UIPanelType::Pause);
    calls.clear();
    root->EnablePreviousPanel();
    // One switch goes through the panels in entry order and calls each of them once: the matching
    // one is enabled and the other three are disabled.
    EXPECT_EQ(calls, (std::vector<std::string>{"disable1", "enable2", "disable7", "disable8"}));
    EXPECT_EQ(root->CurrentPanelType(), UIPanelType::BattleState);
    EXPECT_EQ(root->PreviousPanelType(), UIPanelType::Pause);

    // Pause, cheats, then back to before the pause: the merge panel.
    root->EnablePanel(UIPanelType::MergeState);
    root->EnablePanel(UIPanelType::Pause);
    root->EnablePanel(UIPanelType::Cheats);
    // From the cheats, the previous panel is the pause itself, so going back one step would only
    // reopen it. The type remembered from before the pause is still the merge panel and isn't
    // overwritten by opening the cheats.
    EXPECT_EQ(root->PreviousPanelType(), UIPanelType::Pause);
    EXPECT_EQ(root->BeforePausePanelType(), UIPanelType::MergeState);
    root->EnableBeforePausePanel();
    EXPECT_EQ(root->CurrentPanelType(), UIPanelType::MergeState);

    // The same type twice: enabled twice, previous equals current.
    calls.clear();
    root->EnablePanel(UIPanelType::Pause);
    root->EnablePanel(UIPanelType::Pause);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "enable7"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "disable8"), 2);  // hidden already, told again
    // The first call leaves the merge panel as the previous type; the second moves the current
    // type, Pause, into its place.
    EXPECT_EQ(root->PreviousPanelType(), UIPanelType::Pause);

    // A payload back to the previous panel; None hides everything.
    root->EnablePanel(UIPanelType::MergeState);
    calls.clear();
    // The current panel is the merge panel and the previous one is Pause, so the payload reaches
    // panel 7, and its false flag shows as the minus sign.
    root->EnablePreviousPanel(PayloadData(false));
    EXPECT_EQ(calls, (std::vector<std::string>{"disable1", "disable2", "payload7-", "disable8"}));
    calls.clear();
    // No entry has the type None, so nothing matches and all four panels are told to hide.
    root->EnablePanel(UIPanelType::None);
    EXPECT_EQ(calls, (std::vector<std::string>{"disable1", "disable2", "disable7", "disable8"}));
}

TEST_F(UIRootTest, AnEntryWithoutAPanelIsSkipped) {
    AddPanel<1>(UIPanelType::MergeState);
    entries.push_back({UIPanelType::Win, nullptr});
    Init();
    root->EnablePanel(UIPanelType::Win);
    // The switch still counts with nothing to show: the current type changes even though the entry
    // holds no panel.
    EXPECT_EQ(root->CurrentPanelType(), UIPanelType::Win);
}

TEST_F(UIRootTest, SetUpMistakesStopWithTheirName) {
    // Each death test body runs in a child process, so the panels it adds never reach this fixture
    // and the next block starts again with an empty entry list.
    EXPECT_DEATH(
        {
            AddPanel<1>(UIPanelType::MergeState);
            auto* again = rootObject->createChild("Again")->addComponent<RecordingPanel<1>>();
            entries.push_back({UIPanelType::Win, again});
            Init();
        },
        "second entry");
    // Panel class 3 was never added, so asking for it stops the program; no null comes back.
    EXPECT_DEATH(
        {
            AddPanel<1>(UIPanelType::MergeState);
            Init();
            root->GetPanel<RecordingPanel<3>>();
        },
        "no .*RecordingPanel<3>");
    // The 5 travels as a payload holding an int, which isn't the PayloadData that the panel
    // unpacks.
    EXPECT_DEATH(
        {
            AddPanel<1>(UIPanelType::MergeState);
            Init();
            root->EnablePanel(UIPanelType::MergeState, 5);
        },
        "not a .*PayloadData");
}

}  // namespace
}  // namespace game::testing
