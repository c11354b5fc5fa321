// The board phase of a shipped level in windows of every shape, from tall
// portrait to wide landscape, on a board with a squad on every open cell:
// no button of the merge panel lies over a cell or the destroy place, and a
// press on each button, fed through the real input path, reaches the
// button and never picks up a squad.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/assets/content_library.h"
#include "engine/assets/content_scene_source.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_raycaster.h"
#include "game/camera/camera_movement.h"
#include "game/flow/army_management_state.h"
#include "game/flow/auto_battle_state.h"
#include "game/flow/game_preloader.h"
#include "game/merge/merge_dragging_state.h"
#include "game/merge/merger.h"
#include "game/merge/merging_state_machine.h"
#include "game/progress/prefs_container.h"
#include "game/ui/merge_panel.h"
#include "game/ui/screen_shape_layout.h"
#include "game/ui/ui_root.h"
#include "tests/support/fixture_helpers.h"
#include "tests/support/temp_prefs.h"

namespace game {
namespace {

// Checks that the layout adapts to the window's shape, first on one element and then on the whole
// shipped level. The second test saves a full board, starts the game from its first scene and
// steps frames until the army management state is reached. For each window shape it then casts
// rays through the merge panel's buttons into the physics world and presses the buttons through
// the input module. Click and drag counters run on across all the shapes, and the battle button is
// kept for the last one because pressing it ends the board phase.
constexpr float FRAME = 1.f / 60.f;

// Every cell open with a squad (every type, grades 0 to 9): nothing left to
// buy, so the buy buttons are greyed but still take presses.
std::string FullBoard() {
    std::string cells;
    // Type repeats every 5 cells and grade every 10, so cell 12 gets type 2, grade 2 and CellID
    // 12. The comma goes before every entry but the first, which keeps the list valid JSON.
    for (int i = 0; i < 16; ++i)
        cells += std::string(i ? "," : "") + "{\"IsOpen\":true,\"IsHaveUnit\":true,\"Type\":" + std::to_string(i % 5) +
                 ",\"UnitGrade\":" + std::to_string(i % 10) + ",\"CellID\":" + std::to_string(i) + "}";
    return "{\"Datas\":[" + cells + "]}";
}

TEST(ScreenShapeLayoutTest, TheAuthoredPoseHoldsOnPortraitScreensTheOtherOnLandscapeOnes) {
    engine::Engine engine;
    auto* input = engine.addModule(std::make_unique<engine::Input>());
    engine::Object* element = engine.scenes().activeScene().createObject("Element");
    auto* rect = element->addComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.f};
    // The pose set on the element itself is the portrait one. Its scale is left at the default,
    // which is why portrait steps expect 1.
    rect->position = {-245.f, 365.f};
    ScreenShapeLayout::RectPose landscape;
    landscape.anchorMin = landscape.anchorMax = {1.f, 0.f};
    landscape.position = {-270.f, 560.f};
    landscape.scale = {0.5f, 0.5f};
    auto* layout = element->addComponent<ScreenShapeLayout>();
    testsupport::SetField(*layout, "_landscape", landscape);

    // The shapes alternate, so the change is tested in both directions and the authored pose has
    // to come back after landscape. The 1000x1000 step fixes the boundary: a square counts as
    // portrait.
    const struct {
        glm::ivec2 screen;
        bool landscape;
    } steps[] = {
        {{540, 960}, false}, {{1280, 720}, true}, {{1000, 1000}, false}, {{2560, 1080}, true}, {{540, 1260}, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.screen.x) + "x" + std::to_string(step.screen.y));
        input->setScreenSize(step.screen);
        // The layout reacts during a frame, so one is run after each change of size before the
        // pose is read.
        engine.runFrame(FRAME);
        EXPECT_EQ(rect->anchorMin, step.landscape ? glm::vec2(1.f, 0.f) : glm::vec2(0.5f, 0.f));
        EXPECT_EQ(rect->position, step.landscape ? glm::vec2(-270.f, 560.f) : glm::vec2(-245.f, 365.f));
        EXPECT_EQ(rect->scale, glm::vec2(step.landscape ? 0.5f : 1.f));
    }
}

TEST(BoardLayoutTest, InEveryWindowShapeTheButtonsLeaveTheFieldAndTheirPressesNeverPickUpASquad) {
    testsupport::TempPrefs prefs("board_layout");
    // The saved progress has to be in the store before the game starts, since the board and the
    // level are read from it on the way to the army management state.
    engine::prefs().setString(PrefsContainer::CELLS_CONFIGURATION_DATA, FullBoard());
    engine::prefs().setInt(PrefsContainer::LAST_LEVEL, 4);
    engine::prefs().setInt(PrefsContainer::LEVELS_PASSED_AMOUNT, 3);

    engine::Engine engine;
    auto* input = engine.addModule(std::make_unique<engine::Input>());
    engine.addModule(std::make_unique<engine::UiInput>());
    engine.addModule(std::make_unique<engine::PhysicsWorld>());
    engine::installContent(engine, testsupport::ContentRoot());
    engine.scenes().loadScene(0);
    auto* preloader = engine.scenes().findObjectOfType<GamePreloader>();
    ASSERT_NE(preloader, nullptr);
    GameStateMachine& flow = preloader->GetGameSystem()->StateMachine();
    // Loading may need real time as well as frames, so each step also sleeps for a millisecond.
    // The cap of 2000 frames keeps a stuck start from hanging the test, and the assertion after
    // the loop tells the two endings apart.
    for (int frame = 0; frame < 2000 && !dynamic_cast<ArmyManagementState*>(flow.CurrentState()); ++frame) {
        engine.runFrame(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(dynamic_cast<ArmyManagementState*>(flow.CurrentState()), nullptr);

    Merger* field = engine.scenes().findObjectOfType<Merger>();
    UIRoot* root = engine.scenes().findObjectOfType<UIRoot>();
    auto* rig = engine.scenes().findObjectOfType<CameraMovement>();
    ASSERT_TRUE(field && root && rig && rig->Camera());
    int drags = 0;
    field->OnUnitsStartDragged.subscribe([&drags] { ++drags; });
    const auto* machine = dynamic_cast<const MergingStateMachine*>(field->BoardInteraction());
    ASSERT_NE(machine, nullptr);
    // The test relies on this: with an empty cell, a press that leaked through to the board might
    // find no squad to pick up and go unnoticed.
    for (const Cell* cell : field->GetCellsArray()) ASSERT_TRUE(cell->HasUnit());

    engine::Object& panel = root->GetPanel<MergePanel>().object();
    struct Pressed {
        const char* path;
        // Whether a press should count as a click. The greyed buy buttons still have to catch the
        // touch, but their click count stays at 0.
        bool usable;
        int clicks = 0;
    };
    Pressed buttons[] = {{"UnitSlot/BuyUnitButton", false},
                         {"CellSlot/BuyCellButton", false},
                         {"PauseButton", true},
                         {"BattleSlot/BattleButton", true}};
    for (Pressed& pressed : buttons) {
        engine::Object* button = panel.findChild(pressed.path);
        ASSERT_NE(button, nullptr) << pressed.path;
        // Captures the array's own element by reference, so the counts read in the loop below are
        // the ones the handler raises.
        button->getComponent<engine::Button>()->clicked.subscribe([&pressed] { ++pressed.clicks; });
    }
    auto run = [&engine](int frames) {
        for (int i = 0; i < frames; ++i) engine.runFrame(FRAME);
    };

    const glm::ivec2 screens[] = {{540, 1260}, {540, 960}, {1080, 1920}, {1280, 720}, {2560, 1080}};
    for (const glm::ivec2& screen : screens) {
        const bool last = screen == screens[std::size(screens) - 1];
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        input->setScreenSize(screen);
        // The input module's size and the camera's pixel size are separate, and both must change:
        // the interface is laid out for the first, while rays into the board go through the
        // second.
        rig->Camera()->setPixelSize(screen);
        run(70);  // past the entrance animation; the layout and the framing follow the new shape

        for (Pressed& pressed : buttons) {
            SCOPED_TRACE(pressed.path);
            const auto* rect = panel.findChild(pressed.path)->getComponent<engine::RectTransform>();
            glm::vec2 corners[4];
            rect->screenCorners(corners);
            // Nothing of the board lies under the button, corner to corner.
            for (float u : {0.02f, 0.5f, 0.98f})
                for (float v : {0.02f, 0.5f, 0.98f}) {
                    // Corners 1 and 3 are the neighbours of corner 0, so u and v walk along the
                    // two edges even if the rectangle is turned. Nine points are tried, inset by
                    // 2% so that a cell merely touching the edge does not count; u = v = 0.5 is
                    // the centre.
                    const glm::vec2 at = corners[0] + (corners[1] - corners[0]) * u + (corners[3] - corners[0]) * v;
                    const auto hit = engine::PhysicsWorld::current()->raycast(
                        rig->Camera()->screenPointToRay(at), engine::PhysicsWorld::kUnlimited, field->RaycastMask());
                    EXPECT_FALSE(hit) << "a cell or the destroy place under (" << at.x << ", " << at.y << ")";
                }
            // Pressing this button starts the battle and would leave no board phase for the
            // remaining shapes. Its place under the button is still checked in every shape.
            if (std::string(pressed.path) == "BattleSlot/BattleButton" && !last) continue;

            const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
            // The centre must resolve to this button and not to something drawn over it; otherwise
            // the press below would test another element.
            EXPECT_EQ(engine::UiRaycaster::buttonFor(engine::UiRaycaster::raycast(centre, screen)),
                      panel.findChild(pressed.path)->getComponent<engine::Button>());
            const int clicks = pressed.clicks;
            // The pointer is held for three frames before release, which gives the board a chance
            // to begin a drag. The state is checked while the pointer is still down.
            input->pointerDown(centre);
            run(3);
            EXPECT_EQ(dynamic_cast<const MergeDraggingState*>(machine->CurrentState()), nullptr);
            input->pointerUp(centre);
            run(3);
            // Compared with the count before this press because the counters are not reset: after
            // the third shape the pause button stands at 3 clicks.
            EXPECT_EQ(pressed.clicks, clicks + (pressed.usable ? 1 : 0));
            EXPECT_EQ(drags, 0);
            // Back from whatever the pause button opened.
            if (std::string(pressed.path) == "PauseButton") root->EnablePanel(UIPanelType::MergeState);
        }
    }
    EXPECT_NE(dynamic_cast<AutoBattleState*>(flow.CurrentState()), nullptr) << "the battle button started the battle";
    for (const Cell* cell : field->GetCellsArray()) EXPECT_TRUE(cell->HasUnit()) << "no squad was sold";
}

}  // namespace
}  // namespace game
