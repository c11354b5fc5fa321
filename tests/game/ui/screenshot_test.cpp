// Offscreen pictures of the merge panel and the new-unit panel at 540x960,
// written to <build>/screenshots/game_ui for looking at, with a few pixels
// checked so a panel that draws nothing fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"
#include "tests/support/offscreen_gl.h"
#include "ui_fixture.h"

namespace game::testing {
namespace {

constexpr glm::ivec2 kSize{540, 960};

// One context for the whole run, kept until exit: the engine's interface
// renderer releases its GL objects when the fixture's engine goes, which
// needs the context still current.
testsupport::OffscreenGl& Frame() {
    static testsupport::OffscreenGl* frame = [] {
        auto* made = new testsupport::OffscreenGl();
        if (made->error().empty()) made->resize(kSize);
        return made;
    }();
    return *frame;
}

// Screen pixels from the bottom-left.
glm::ivec3 PixelAt(const std::vector<std::uint8_t>& pixels, glm::ivec2 p) {
    return glm::ivec3(testsupport::pixelAt(pixels, kSize, p));
}

class ScreenshotTest : public UiTest {
protected:
    void SetUp() override {
        if (!Frame().error().empty()) GTEST_SKIP() << "no OpenGL context: " << Frame().error();
        UiTest::SetUp();
        renderer = engine_.addModule(std::make_unique<engine::UiRenderer>());
        input = engine_.addModule(std::make_unique<engine::UiInput>());
        input->setSource([] {
            engine::PointerState pointer;
            pointer.screenSize = kSize;
            return pointer;
        });
    }
    std::vector<std::uint8_t> Shoot(const std::string& name) {
        Frame().clear({0.42f, 0.62f, 0.36f, 1.f});  // a board-coloured stand-in for the 3D view
        engine_.runFrame(0.02f);
        auto pixels = Frame().read();
        testsupport::writeScreenshot("game_ui", name, pixels, kSize);
        EXPECT_TRUE(renderer->problems().empty()) << *renderer->problems().begin();
        return pixels;
    }
    // The centre of an element in screen pixels, at the last layout.
    glm::ivec2 CentreOf(const std::string& path) {
        glm::vec2 c[4];
        Get<engine::RectTransform>(path).screenCorners(c);
        return glm::ivec2((c[0] + c[2]) * 0.5f);
    }

    engine::UiRenderer* renderer = nullptr;
    engine::UiInput* input = nullptr;
};

TEST_F(ScreenshotTest, MergePanel) {
    engine::prefs().setInt(PrefsContainer::LEVELS_PASSED_AMOUNT, 7);
    engine::prefs().setInt(PrefsContainer::UNITS_BOUGHT_AMOUNT, 2);
    BuildBoard(6, 3, 1);
    money->AddMoney(1250);
    BuildRoot();
    root->UpdateMoneyTextValues(money->CurrentMoney());  // as the level wiring does
    RunFrames(70);
    auto pixels = Shoot("merge_panel_540x960.png");
    // The battle button's orange, the squad button's green, the pause blue.
    const glm::ivec3 battle = PixelAt(pixels, CentreOf("MergePanel/BattleSlot/BattleButton") + glm::ivec2(120, 0));
    EXPECT_GT(battle.x, 180);
    EXPECT_LT(battle.z, 120);
    EXPECT_GT(PixelAt(pixels, CentreOf("MergePanel/UnitSlot/BuyUnitButton") + glm::ivec2(-80, 0)).y, 120);

    // Greyed: no room for a squad and too little money for a cell.
    engine_.destroy(&board->object());
    engine_.flushDestroyed();
    BuildBoard(6, 3, 3);
    money->TryRemoveMoney(1000);
    Shoot("merge_panel_greyed_540x960.png");
}

TEST_F(ScreenshotTest, NewUnitPanel) {
    BuildBoard(4, 2, 0);
    BuildRoot();
    RunFrames(60);
    root->ShowNewUnitPanel(UnitType::Tank, 4);
    RunFrames(80);
    auto pixels = Shoot("new_unit_panel_540x960.png");
    // The dim covers the board backdrop at the corners.
    const glm::ivec3 corner = PixelAt(pixels, {4, 4});
    EXPECT_LT(corner.y, 60);
}

}  // namespace
}  // namespace game::testing
