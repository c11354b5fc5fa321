// The demo scene's interface panel: screenshots through the real window,
// renderer and interface renderer at the phone's two portrait sizes, checked
// pixel by pixel, and a click fed through the input module that plays the
// button's sound on the simulated audio backend.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/input/input.h"
#include "engine/platform/window/window.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

using namespace engine;

void loadDemo(Engine& engine, ContentLibrary& content) {
    auto file = readJsonFile(content.root(), "demo/demo.json");
    ASSERT_TRUE(file);
    content.buildScene(engine.scenes().activeScene(), *file);
}

// A point inside an element, as fractions of its rectangle from the bottom-left.
glm::vec2 pointIn(Engine& engine, const std::string& path, glm::vec2 fraction) {
    Object* o = engine.scenes().find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {0.f, 0.f};
    glm::vec2 c[4];
    o->getComponent<RectTransform>()->screenCorners(c);
    return c[0] + (c[1] - c[0]) * fraction.x + (c[3] - c[0]) * fraction.y;
}

int brightness(glm::u8vec4 c) { return int(c.x) + int(c.y) + int(c.z); }

class DemoPanelShots : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(DemoPanelShots, PanelIsDrawnCrispOverTheScene) {
    const glm::ivec2 size = GetParam();
    std::string error;
    WindowConfig config;
    config.size = size;
    auto window = Window::open(config, error);
    ASSERT_TRUE(window) << error;
    ASSERT_EQ(window->drawableSize(), size);
    {
        Engine engine;
        Window* w = window.get();
        Renderer* renderer = engine.addModule(std::make_unique<Renderer>([w] { return w->drawableSize(); }));
        UiRenderer* ui = engine.addModule(std::make_unique<UiRenderer>());
        ContentLibrary& content = installContent(engine, CONTENT_DIR);
        content.setIssueHandler([](const ContentIssue& issue) { ADD_FAILURE() << issue.text(); });
        loadDemo(engine, content);
        for (int i = 0; i < 3; ++i) engine.runFrame(1.f / 60.f);
        EXPECT_TRUE(ui->problems().empty()) << *ui->problems().begin();

        // The environment names the build tree under ctest; a direct run uses the one this was built in.
        const char* buildDir = std::getenv("IRONMARCH_BUILD_DIR");
        const std::filesystem::path dir = std::filesystem::path(buildDir ? buildDir : BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const std::filesystem::path shot =
            dir / ("demo_panel_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        ASSERT_TRUE(renderer->captureFrame(shot.string()));
        const FrameImage image = renderer->readFrame();
        auto at = [&](glm::vec2 p) { return image.at(int(p.x), int(p.y)); };

        // Button bodies, beside their labels: blue buy, green battle.
        const glm::u8vec4 buy = at(pointIn(engine, "Panel/Buy", {0.9f, 0.35f}));
        EXPECT_GT(buy.z, buy.x + 80) << "buy button";
        const glm::u8vec4 battle = at(pointIn(engine, "Panel/Battle", {0.08f, 0.35f}));
        EXPECT_GT(battle.y, battle.x + 60) << "battle button";
        EXPECT_GT(battle.y, battle.z + 60) << "battle button";

        // The fill bar: warm where filled (62%), the dark track beyond.
        const glm::u8vec4 filled = at(pointIn(engine, "Panel/Progress", {0.3f, 0.5f}));
        EXPECT_GT(filled.x, 200);
        EXPECT_LT(filled.z, 120);
        const glm::u8vec4 track = at(pointIn(engine, "Panel/Progress", {0.75f, 0.5f}));
        EXPECT_LT(brightness(track), brightness(filled) - 250);

        // The money label's white figures sit inside a dark pill.
        const glm::u8vec4 pill = at(pointIn(engine, "Panel/Money", {0.95f, 0.5f}));
        EXPECT_LT(brightness(pill), 200);
        Object* amount = engine.scenes().find("Panel/Money/Amount");
        ASSERT_NE(amount, nullptr);
        int white = 0;
        for (float fx = 0.1f; fx < 0.9f; fx += 0.01f)
            white += brightness(at(pointIn(engine, "Panel/Money/Amount", {fx, 0.5f}))) > 600;
        EXPECT_GT(white, 5) << "no figures drawn in the money label";

        // Crisp: the button's side edge goes from outside to inside within a
        // couple of pixels at either size (drawn at screen resolution, not
        // scaled up from a smaller picture).
        const glm::vec2 edge = pointIn(engine, "Panel/Battle", {0.f, 0.6f});
        const glm::u8vec4 outside = at(edge - glm::vec2(4.f, 0.f));
        const glm::u8vec4 inside = at(edge + glm::vec2(4.f, 0.f));
        ASSERT_GT(std::abs(int(inside.y) - int(outside.y)) + std::abs(int(inside.z) - int(outside.z)), 60);
        int between = 0;
        for (int dx = -4; dx <= 4; ++dx) {
            const glm::u8vec4 c = at(edge + glm::vec2(float(dx), 0.f));
            const int fromOut = std::abs(int(c.y) - int(outside.y)) + std::abs(int(c.z) - int(outside.z));
            const int fromIn = std::abs(int(c.y) - int(inside.y)) + std::abs(int(c.z) - int(inside.z));
            between += fromOut > 20 && fromIn > 20;
        }
        EXPECT_LE(between, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(PortraitSizes, DemoPanelShots, ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                         [](const auto& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
});

// Headless: no window, the simulated audio backend.
class DemoPanelClicks : public ::testing::Test {
protected:
    void SetUp() override {
        input_ = engine_.addModule(std::make_unique<Input>());
        engine_.addModule(std::make_unique<UiInput>());
        engine_.addModule(std::make_unique<AudioSystem>(AudioSystemDef{.headless = true}));
        content_ = &installContent(engine_, CONTENT_DIR);
        content_->setIssueHandler([](const ContentIssue& issue) { ADD_FAILURE() << issue.text(); });
        input_->setScreenSize({540, 960});
        loadDemo(engine_, *content_);
        frame();
    }
    void frame() { engine_.runFrame(1.f / 60.f); }
    void tap(glm::vec2 p) {
        input_->pointerDown(p);
        frame();
        input_->pointerUp(p);
        frame();
    }
    AudioSource* source(const std::string& path) {
        Object* o = engine_.scenes().find(path);
        return o ? o->getComponent<AudioSource>() : nullptr;
    }

    Engine engine_;
    Input* input_ = nullptr;
    ContentLibrary* content_ = nullptr;
};

TEST_F(DemoPanelClicks, TappingAButtonPlaysItsClickSound) {
    AudioSource* battle = source("Panel/Battle");
    AudioSource* buy = source("Panel/Buy");
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(engine_.scenes().find("Panel/Battle")->getComponent<PlaySoundOnClick>()->clip, nullptr)
        << "the click clip is not in the generated sounds";

    // A tap on open ground is no click.
    tap({270.f, 480.f});
    EXPECT_FALSE(battle->isPlaying());
    EXPECT_FALSE(buy->isPlaying());

    tap(pointIn(engine_, "Panel/Battle", {0.5f, 0.5f}));
    EXPECT_TRUE(battle->isPlaying());
    EXPECT_FALSE(buy->isPlaying());
}

}  // namespace
