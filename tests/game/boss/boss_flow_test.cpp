// The boss introduction through the shipped game: the start-up scene, the
// flow, level 5's wiring, a bought army and the battle start. Game time stops
// shortly after the battle starts, every panel hides, and after the
// introduction time runs again, the battle panel is back, the battle goes on
// and the boss caption sweeps across.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/content_library.h"
#include "engine/assets/content_scene_source.h"
#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "engine/platform/prefs/prefs_store.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/army_management_state.h"
#include "game/flow/auto_battle_state.h"
#include "game/flow/game_preloader.h"
#include "game/merge/merger.h"
#include "game/progress/prefs_container.h"
#include "game/ui/battle_panel.h"
#include "game/ui/ui_root.h"
#include "tests/support/fixture_helpers.h"
#include "tests/support/temp_prefs.h"

namespace game {
namespace {

// The step given to each runFrame call. The test tells time by counting frames, so 2 s is 120 of
// them however fast the machine runs.
constexpr float FRAME = 1.f / 60.f;
using testsupport::GetField;

TEST(BossIntroductionFlowTest, OnLevelFiveTheIntroductionStopsGameTimeAndGivesItBack) {
    testsupport::TempPrefs prefs("boss_flow");
    // Stored before the engine exists and the first scene loads, so that the flow finds level 5 as
    // the last level. The check on build index 5 below confirms that it did.
    engine::prefs().setInt(PrefsContainer::LAST_LEVEL, 5);
    engine::Engine engine;
    auto* input = engine.addModule(std::make_unique<engine::Input>());
    engine::ContentLibrary& library = engine::installContent(engine, testsupport::ContentRoot());
    engine.scenes().loadScene(0);
    auto* preloader = engine.scenes().findObjectOfType<GamePreloader>();
    ASSERT_NE(preloader, nullptr);
    GameStateMachine& flow = preloader->GetGameSystem()->StateMachine();
    // Runs until the army state is reached. The sleep lets real time pass along with the frames,
    // and the limit of 2000 turns a flow that gets stuck into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 2000 && !dynamic_cast<ArmyManagementState*>(flow.CurrentState()); ++frame) {
        engine.runFrame(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(dynamic_cast<ArmyManagementState*>(flow.CurrentState()), nullptr);
    ASSERT_EQ(engine.scenes().activeScene().buildIndex(), 5);
    EXPECT_EQ(library.issueCount(), 0u);
    // Money, then two squads.
    for (const char* key : {"1", "B", "B"}) {
        // Each key is down for one frame and up for the next; without the release between them,
        // the two B presses would not be separate.
        input->keyDown(key);
        engine.runFrame(FRAME);
        input->keyUp(key);
        engine.runFrame(FRAME);
    }
    Merger* field = engine.scenes().findObjectOfType<Merger>();
    ASSERT_NE(field, nullptr);
    // Starts the battle by a direct call, and the state is checked before another frame runs, so
    // the change of state has to happen within the call.
    field->StartBattle();
    ASSERT_NE(dynamic_cast<AutoBattleState*>(flow.CurrentState()), nullptr);

    int frames = 0;
    // Counts frames until game time stops, giving up after 300, which is 5 s. The expected 2 s is
    // 120 frames, with 4 either way allowed.
    while (engine::engineTime().timeScale() > 0.f && frames < 300) {
        engine.runFrame(FRAME);
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) * FRAME, 2.f, 4 * FRAME) << "stopped shortly after the battle start";
    auto* uiRoot = engine.scenes().findObjectOfType<UIRoot>();
    ASSERT_NE(uiRoot, nullptr);
    // The same panel object is looked at again after the introduction, so it must be hidden and
    // shown, not destroyed and made anew.
    auto* battlePanel = uiRoot->FindPanel<BattlePanel>();
    ASSERT_NE(battlePanel, nullptr);
    EXPECT_FALSE(battlePanel->object().activeSelf()) << "every panel hidden while it plays";
    frames = 0;
    // Frames keep their full step while the time scale is 0, and that is what lets the
    // introduction move on. Its 3.4 s come to 204 frames, well under the limit of 600.
    while (engine::engineTime().timeScale() == 0.f && frames < 600) {
        engine.runFrame(FRAME);
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) * FRAME, 3.4f, 4 * FRAME);
    EXPECT_FLOAT_EQ(engine::engineTime().timeScale(), 1.f);
    EXPECT_TRUE(battlePanel->object().activeSelf());
    EXPECT_NE(dynamic_cast<AutoBattleState*>(flow.CurrentState()), nullptr) << "the battle goes on";
    const auto caption = GetField<engine::Handle<engine::RectTransform>>(*battlePanel, "_bossFightText");
    // The handle is dereferenced on the next line, so an empty one has to end the test here.
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->object().activeSelf()) << "the boss caption sweeps across";
}

}  // namespace
}  // namespace game
