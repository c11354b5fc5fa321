// Renders the demo scene from content offscreen (SDL's offscreen driver,
// software GL) and checks what came out: the sky, the grass, a shadow, the
// screenshot file.
#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/platform/window/window.h"
#include "engine/render/render.h"

namespace {

using namespace engine;

class RenderedDemo : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window_ = Window::open({}, error);
        ASSERT_TRUE(window_) << error;
        Window* w = window_.get();
        renderer_ = engine_.addModule(std::make_unique<Renderer>([w] { return w->drawableSize(); }));
        content_ = &installContent(engine_, CONTENT_DIR);
        content_->setIssueHandler([](const ContentIssue& issue) { ADD_FAILURE() << issue.text(); });
    }
    void loadDemo() {
        auto file = readJsonFile(content_->root(), "demo/demo.json");
        ASSERT_TRUE(file);
        content_->buildScene(engine_.scenes().activeScene(), *file);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_.runFrame(1.f / 60.f);
    }
    static int brightness(glm::u8vec4 c) { return int(c.x) + int(c.y) + int(c.z); }

    // Declared first so it goes last: the renderer needs the GL context.
    std::unique_ptr<Window> window_;
    Engine engine_;
    Renderer* renderer_ = nullptr;
    ContentLibrary* content_ = nullptr;
};

TEST_F(RenderedDemo, ShowsSkyGrassAndShadows) {
    loadDemo();
    frames(3);
    const FrameImage image = renderer_->readFrame();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const char* buildDir = std::getenv("IRONMARCH_BUILD_DIR");
    const std::filesystem::path shot = std::filesystem::path(buildDir ? buildDir : ".") / "render_demo.png";
    ASSERT_TRUE(renderer_->captureFrame(shot.string()));
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);

    // Top rows are sky: the camera's clear colour (fog meets it at the horizon).
    const glm::u8vec4 sky = image.at(270, 955);
    EXPECT_NEAR(sky.z, camera->clearColor.b * 255.f, 12);
    EXPECT_GT(sky.z, sky.x);

    // Open grass left of the road, in front of the board: green dominates.
    const glm::vec3 grassPoint = camera->worldToScreenPoint({-6.f, 0.f, 1.f});
    const glm::u8vec4 grass = image.at(int(grassPoint.x), int(grassPoint.y));
    EXPECT_GT(grass.y, grass.x + 30);
    EXPECT_GT(grass.y, grass.z + 30);

    // The sun shines along its +z: the ground just beyond a tall object, along
    // the sun's ground direction, lies in its shadow and is darker than open
    // ground the same distance to the side.
    Object* tower = engine_.scenes().find("Enemy/Tower");
    ASSERT_NE(tower, nullptr);
    const glm::vec3 sunDir = engine_.scenes().find("Sun")->transform().forward();
    const glm::vec3 ground = glm::normalize(glm::vec3(sunDir.x, 0.f, sunDir.z));
    const glm::vec3 base = tower->transform().position();
    const glm::vec3 shaded = camera->worldToScreenPoint(base + ground * 1.6f);
    const glm::vec3 open = camera->worldToScreenPoint(base - ground * 2.4f + glm::vec3(0.f, 0.f, -1.5f));
    const int inShadow = brightness(image.at(int(shaded.x), int(shaded.y)));
    const int inSun = brightness(image.at(int(open.x), int(open.y)));
    EXPECT_LT(inShadow, inSun - 40) << "shadow " << inShadow << " vs sunlit " << inSun;
}

// A caster that stood still long enough for its shadow to be kept between
// frames, then moves: its shadow goes with it that same frame, the map kept
// for the still casters is redrawn without it, and where a moving caster
// drew last frame the still casters' shadow is restored.
TEST_F(RenderedDemo, AStillCasterThatMovesTakesItsShadowAlong) {
    loadDemo();
    // A slab held high over open grass, so its shadow falls well clear of it on screen.
    Object* slab = engine_.scenes().activeScene().createObject("Slab");
    slab->addComponent<MeshRenderer>();
    slab->transform().setLocalScale({2.f, 0.1f, 2.f});
    const glm::vec3 from{-6.f, 3.f, 1.f}, to{-3.5f, 3.f, 1.f};
    slab->transform().setPosition(from);
    frames(40);
    Camera* camera = Camera::main();
    const glm::vec3 sunDir = glm::normalize(engine_.scenes().find("Sun")->transform().forward());
    // Each spot is compared with itself, so only the shadow on it differs.
    auto shade = [&](const FrameImage& image, const glm::vec3& centre) {
        const glm::vec3 p = camera->worldToScreenPoint(centre + sunDir * (centre.y / -sunDir.y));
        return brightness(image.at(int(p.x), int(p.y)));
    };
    const FrameImage before = renderer_->readFrame();
    slab->transform().setPosition(to);
    frames(1);
    const FrameImage after = renderer_->readFrame();
    EXPECT_LT(shade(after, to), shade(before, to) - 40) << "no shadow where the slab is now";
    EXPECT_GT(shade(after, from), shade(before, from) + 40) << "a shadow left where the slab was";

    // Moving on, it leaves no shadow behind where it was a frame ago.
    slab->transform().setPosition(from);
    frames(1);
    const FrameImage back = renderer_->readFrame();
    EXPECT_EQ(shade(back, to), shade(before, to)) << "a shadow left where the moving slab was";
    EXPECT_EQ(shade(back, from), shade(before, from));
}

TEST_F(RenderedDemo, ManyUnitsCostFewDrawCalls) {
    loadDemo();
    auto soldier = content_->loadTemplate("demo/soldier.json");
    ASSERT_TRUE(soldier);
    for (int i = 0; i < 2000; ++i)
        engine_.instantiate(soldier->root())
            ->transform()
            .setPosition({float(i % 20) - 9.5f, 0.f, 2.f + 0.9f * float(i / 20)});
    frames(1);
    const RenderStats& many = renderer_->lastFrameStats();
    // Each mesh shape is one instanced draw in the main pass and one in the
    // shadow pass, however many soldiers use it.
    EXPECT_LT(many.drawCalls, 40);
    // The outer files reach past the view's edges and are not drawn.
    EXPECT_GT(many.meshInstances, 2000 * 5);
}

TEST_F(RenderedDemo, MeshesOutOfViewAreNotDrawn) {
    loadDemo();
    frames(1);
    const int before = renderer_->lastFrameStats().meshInstances;
    auto soldier = content_->loadTemplate("demo/soldier.json");
    ASSERT_TRUE(soldier);
    // Behind the camera and far off to the side: nothing to draw.
    engine_.instantiate(soldier->root())->transform().setPosition({0.f, 0.f, -40.f});
    engine_.instantiate(soldier->root())->transform().setPosition({60.f, 0.f, 5.f});
    frames(1);
    EXPECT_EQ(renderer_->lastFrameStats().meshInstances, before);
    // Just inside the view's left edge: drawn.
    engine_.instantiate(soldier->root())->transform().setPosition({-6.f, 0.f, 5.f});
    frames(1);
    EXPECT_GT(renderer_->lastFrameStats().meshInstances, before);
}

TEST_F(RenderedDemo, CaptureReportsAnUnwritablePath) {
    loadDemo();
    frames(1);
    EXPECT_FALSE(renderer_->captureFrame("/nonexistent-dir/shot.png"));
}

}  // namespace
