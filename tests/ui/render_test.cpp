// Draws interface trees offscreen with OpenGL: the sample panel as
// screenshots at two sizes, and fill amounts checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "sample_panel.h"
#include "tests/support/offscreen_gl.h"

namespace {

// A fresh offscreen context and engine serve each test. The tests build objects in the active
// scene, run a frame and read the pixels back through gl.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and gtest then leaves out the test body, which matters
        // because renderer is still null here and some bodies use it unchecked.
        if (!gl.error().empty()) GTEST_SKIP() << "no OpenGL context: " << gl.error();
        renderer = engine.addModule(std::make_unique<engine::UiRenderer>());
    }
    // Declared before engine and so destroyed after it: members go in reverse order, which keeps
    // the context there while the engine and its renderer are torn down.
    testsupport::OffscreenGl gl;
    engine::Engine engine;
    engine::UiRenderer* renderer = nullptr;
};

TEST_F(RenderTest, SamplePanelScreenshotsAtTwoSizes) {
    const uitest::SamplePanel panel = uitest::buildSamplePanel();
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        SCOPED_TRACE(size.x);
        gl.resize(size);
        engine.runFrame(1.f / 60.f);
        const auto pixels = gl.read();
        testsupport::writeScreenshot(
            "ui", "sample_panel_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png", pixels, size);

        // Sample the progress fill inside and past its 62 %.
        glm::vec2 c[4];
        // These are the corners of the whole image, filled or not. It is 780 - 16 = 764 canvas
        // units wide and the fill ends at 0.62 * 764 = 474, so the probes at 306 and 611 units lie
        // well to either side.
        panel.fill->object().getComponent<engine::RectTransform>()->screenCorners(c);
        const float y = (c[0].y + c[2].y) * 0.5f;
        const glm::ivec4 filled =
            testsupport::pixelAt(pixels, size, glm::ivec2(glm::vec2(c[0].x + (c[1].x - c[0].x) * 0.4f, y)));
        const glm::ivec4 unfilled =
            testsupport::pixelAt(pixels, size, glm::ivec2(glm::vec2(c[0].x + (c[1].x - c[0].x) * 0.8f, y)));
        // The limits leave room for shading. The fill colour itself is red 255, green 199; the
        // track at alpha 0.75 over the ground has a red of about (0.08 * 0.75 + 0.42 * 0.25) * 255
        // = 42.
        EXPECT_GT(filled.x, 200);
        EXPECT_GT(filled.y, 150);
        EXPECT_LT(unfilled.x, 100);
    }
    EXPECT_TRUE(renderer->problems().empty()) << *renderer->problems().begin();
}

TEST_F(RenderTest, FillAmountsDrawTheirShare) {
    gl.resize({400, 400});
    engine::Object* root = engine.scenes().activeScene().createObject("Canvas");
    auto* canvas = root->addComponent<engine::Canvas>();
    // Matches the window, so one canvas unit is one pixel and the centred 300 unit image covers
    // pixels 50 to 350 on both axes.
    canvas->referenceResolution = {400.f, 400.f};
    engine::Object* o = root->createChild("Fill");
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->size = {300.f, 300.f};
    auto* image = o->addComponent<engine::Image>();
    image->color = {1.f, 0.f, 0.f, 1.f};

    struct Case {
        engine::FillMethod method;
        engine::ImageShape shape;
        float amount;
        glm::vec2 inside, outside;  // fractions of the image
    };
    using F = engine::FillMethod;
    using S = engine::ImageShape;
    // The radial rows fix the sweep: a quarter lights the upper right but not the upper left, and
    // three quarters light the lower left but still not the upper left, so it starts at the top
    // and runs clockwise. FillMethod::None has to draw the circle even at amount 0; its dark probe
    // lies in the corner the circle leaves free.
    const Case cases[] = {
        {F::Horizontal, S::Rectangle, 0.25f, {0.2f, 0.5f}, {0.3f, 0.5f}},
        {F::Vertical, S::Rounded, 0.5f, {0.5f, 0.45f}, {0.5f, 0.55f}},
        {F::Radial, S::Circle, 0.25f, {0.7f, 0.7f}, {0.3f, 0.7f}},
        {F::Radial, S::Circle, 0.75f, {0.3f, 0.3f}, {0.3f, 0.7f}},
        {F::None, S::Circle, 0.f, {0.5f, 0.5f}, {0.05f, 0.05f}},
        {F::Horizontal, S::Rectangle, 0.f, {-1.f, -1.f}, {0.05f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " " << c.amount);
        image->fillMethod = c.method;
        image->shape = c.shape;
        image->cornerRadius = 40.f;
        image->fillAmount = c.amount;
        glClear(GL_COLOR_BUFFER_BIT);
        engine.runFrame(1.f / 60.f);
        const auto pixels = gl.read();
        // Turns a fraction of the image into a pixel. For the first row 0.2 becomes 50 + 60 = 110
        // and 0.3 becomes 140, on either side of the fill's end at 50 + 75 = 125.
        const auto at = [&](glm::vec2 f) {
            return testsupport::pixelAt(pixels, gl.size(), glm::ivec2(glm::vec2(50.f) + f * 300.f));
        };
        // A negative fraction marks a case with nothing filled to look at, as with an amount of 0.
        if (c.inside.x >= 0.f) {
            EXPECT_GT(at(c.inside).x, 240);
        }
        EXPECT_LT(at(c.outside).x, 15);
    }
}

// Elements that only just reach onto the screen, from each side and turned,
// are still drawn: only those wholly off it may be left out.
TEST_F(RenderTest, ElementsReachingOntoTheScreenAreDrawn) {
    gl.resize({400, 400});
    engine::Object* root = engine.scenes().activeScene().createObject("Canvas");
    root->addComponent<engine::Canvas>()->referenceResolution = {400.f, 400.f};
    engine::Object* o = root->createChild("Edge");
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->size = {300.f, 100.f};
    o->addComponent<engine::Image>()->color = {1.f, 0.f, 0.f, 1.f};
    struct Case {
        const char* what;
        glm::vec2 position;  // of the image's centre, from the bottom-left corner
        float rotation;
        glm::ivec2 probe;  // a pixel it covers
    };
    // The image is 300 by 100, so at x = -140 its right end is at 10, and at y = -45 its upper
    // edge is at 5. The turned one reaches y = 10 because its half width of 150 now points up;
    // unturned it would end at -90.
    const Case cases[] = {
        {"left edge", {-140.f, 200.f}, 0.f, {4, 200}},
        {"right edge", {540.f, 200.f}, 0.f, {395, 200}},
        {"bottom edge", {200.f, -45.f}, 0.f, {200, 2}},
        {"top edge", {200.f, 445.f}, 0.f, {200, 397}},
        {"turned upright, only then reaching the bottom edge", {200.f, -140.f}, 90.f, {200, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt->position = c.position;
        rt->rotation = c.rotation;
        glClear(GL_COLOR_BUFFER_BIT);
        engine.runFrame(1.f / 60.f);
        EXPECT_GT(testsupport::pixelAt(gl.read(), gl.size(), c.probe).x, 240);
    }
}

TEST_F(RenderTest, GroupsFadeAndBadContentIsReported) {
    gl.resize({200, 200});
    engine::Object* root = engine.scenes().activeScene().createObject("Canvas");
    root->addComponent<engine::Canvas>()->referenceResolution = {200.f, 200.f};
    auto* group = root->addComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    engine::Object* o = root->createChild("Picture");
    o->addComponent<engine::RectTransform>()->size = {200.f, 200.f};
    auto* image = o->addComponent<engine::Image>();
    image->sprite = "no_such_picture";
    auto* text = o->addComponent<engine::Text>();
    text->text = "x";
    text->font = "NoSuchFont";
    engine.runFrame(1.f / 60.f);
    // Drawn as a plain white square at half alpha over black; the label is left out.
    const glm::ivec4 centre = testsupport::pixelAt(gl.read(), gl.size(), {100, 100});
    EXPECT_NEAR(centre.x, 128, 3);
    // An ASSERT, because the next lines dereference the first and the last entry, which have to
    // exist.
    ASSERT_EQ(renderer->problems().size(), 2u);
    EXPECT_NE(renderer->problems().begin()->find("NoSuchFont.ttf"), std::string::npos);
    EXPECT_NE(renderer->problems().rbegin()->find("no_such_picture"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(RenderTest, EveryPictureOnAButton) {
    gl.resize({720, 560});
    engine::Object* root = engine.scenes().activeScene().createObject("Canvas");
    root->addComponent<engine::Canvas>()->referenceResolution = {720.f, 560.f};
    const auto names = renderer->sprites().names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Four pictures a row at a pitch of 180, rows running downwards: index 5 is centred at
        // (270, 290). Three rows fit; index 12 would be centred at y = -70, below the window.
        const glm::vec2 at(90.f + 180.f * static_cast<float>(i % 4), 470.f - 180.f * static_cast<float>(i / 4));
        engine::Object* back = root->createChild(names[i] + "Button");
        auto* rt = back->addComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.f, 0.f};
        rt->position = at;
        rt->size = {160.f, 160.f};
        auto* plate = back->addComponent<engine::Image>();
        plate->shape = engine::ImageShape::Rounded;
        plate->cornerRadius = 36.f;
        plate->shade = 0.3f;
        plate->color = {0.25f, 0.5f, 0.95f, 1.f};
        engine::Object* icon = back->createChild(names[i]);
        icon->addComponent<engine::RectTransform>()->size = {128.f, 128.f};
        icon->addComponent<engine::Image>()->sprite = names[i];
    }
    engine.runFrame(1.f / 60.f);
    testsupport::writeScreenshot("ui", "sprite_atlas.png", gl.read(), gl.size());
    EXPECT_TRUE(renderer->problems().empty());
}

}  // namespace
