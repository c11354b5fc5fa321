// Framing the board: the camera stands where the board box fills the part of
// the screen the interface leaves, checked through a real camera's
// projection, and the rig applies it only during the board phase.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/camera/board_framing.h"
#include "game/camera/camera_movement.h"
#include "tests/support/fixture_helpers.h"

namespace game {
namespace {

using testsupport::SetField;

// The box lies evenly about x = 0, 8.6 wide, which the centring check depends on. Moving it
// sideways would not break the framing itself but would invalidate the expectation of a symmetric
// picture.
const glm::vec3 BOX_MIN(-4.3f, -0.4f, -5.7f), BOX_MAX(4.3f, 1.8f, 5.f);
// Pitched about x only, so the camera's right axis stays the world's x axis. Any yaw or roll here
// would skew the box on screen and upset the centring check.
const glm::quat LOOKING_DOWN = glm::quat(glm::radians(glm::vec3(56.f, 0.f, 0.f)));

// The box's corners on screen, in shares of the screen from the bottom-left.
struct ScreenBox {
    // The extremes start inside out, so the first corner projected replaces all of them and no
    // case for an empty box is needed.
    glm::vec2 min{1e9f}, max{-1e9f};
    float nearestDepth = 1e9f;
};

// Measures the box by its eight corners alone. In perspective the picture of a box is bounded by
// its corners only while all of them are in front of the camera, which is why the nearest depth is
// reported along with the extents.
ScreenBox Project(const engine::Camera& camera, const glm::vec3& boxMin, const glm::vec3& boxMax) {
    ScreenBox out;
    const glm::vec2 pixels(camera.pixelSize());
    for (int k = 0; k < 8; ++k) {
        // Each bit of k picks the low or high side of one axis: k = 5 is binary 101, so it takes
        // the greatest x, the least y and the greatest z.
        const glm::vec3 corner((k & 1) ? boxMax.x : boxMin.x, (k & 2) ? boxMax.y : boxMin.y,
                               (k & 4) ? boxMax.z : boxMin.z);
        // The result holds pixels in x and y and the depth in z. Dividing the first two by the
        // screen size gives shares, so x = 270 on a screen 540 wide becomes 0.5, comparable with a
        // ScreenShare.
        const glm::vec3 screen = camera.worldToScreenPoint(corner);
        out.min = glm::min(out.min, glm::vec2(screen) / pixels);
        out.max = glm::max(out.max, glm::vec2(screen) / pixels);
        out.nearestDepth = std::min(out.nearestDepth, screen.z);
    }
    return out;
}

// Asks for a position, puts a real camera there and projects the box back, so the framing maths is
// judged by the engine's own projection and not by a second copy of the formula.
TEST(BoardFramingTest, TheBoxFillsThePartOfTheScreenItIsGivenAndIsCentredAcross) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
        ScreenShare viewport;
    };
    const Case cases[] = {
        {"PortraitBetweenTopBarAndButtons", {540, 960}, {{0.02f, 0.25f}, {0.98f, 0.82f}}},
        {"TallPortrait", {540, 1260}, {{0.02f, 0.2f}, {0.98f, 0.85f}}},
        {"LandscapeBetweenSideColumns", {1280, 720}, {{0.28f, 0.02f}, {0.72f, 0.98f}}},
        {"WideLandscapeOffCentre", {2560, 1080}, {{0.1f, 0.05f}, {0.6f, 0.95f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine and scene, so no camera or pose carries over from the case
        // before.
        engine::Engine engine;
        auto* camera = engine.scenes().activeScene().createObject("Camera")->addComponent<engine::Camera>();
        camera->fieldOfView = 52.f;
        // The screen size is set before the lens is built, because the lens copies the camera's
        // aspect. For 540 by 960 that is 0.5625.
        camera->setPixelSize(c.screen);
        const FramingLens lens{LOOKING_DOWN, camera->fieldOfView, camera->aspect(), camera->nearClip};
        // Only a position comes back: the rotation goes in as part of the lens, so the camera must
        // be given the same one below or the projection would not match the answer. The last
        // argument is the reference position, returned when the viewport is empty.
        const glm::vec3 at = FramingPosition(lens, BOX_MIN, BOX_MAX, c.viewport, {0.f, 15.f, -14.f});
        camera->transform().setPosition(at);
        camera->transform().setRotation(LOOKING_DOWN);

        const ScreenBox box = Project(*camera, BOX_MIN, BOX_MAX);
        constexpr float eps = 1e-3f;
        // Checked before the edges, since a corner at or behind the near plane would make the
        // screen extents below meaningless.
        EXPECT_GT(box.nearestDepth, camera->nearClip);
        EXPECT_GE(box.min.x, c.viewport.min.x - eps);
        EXPECT_GE(box.min.y, c.viewport.min.y - eps);
        EXPECT_LE(box.max.x, c.viewport.max.x + eps);
        EXPECT_LE(box.max.y, c.viewport.max.y + eps);
        // As large as it can be: one axis spans the viewport edge to edge.
        const bool fillsAcross = box.min.x < c.viewport.min.x + eps && box.max.x > c.viewport.max.x - eps;
        const bool fillsUp = box.min.y < c.viewport.min.y + eps && box.max.y > c.viewport.max.y - eps;
        // One axis is enough, because the box's picture and the viewport seldom have the same
        // proportions. The four limits above already keep the other axis from spilling over.
        EXPECT_TRUE(fillsAcross || fillsUp);
        // Seen straight along x, the board's projection is symmetric, so it
        // sits in the middle of the viewport's width.
        EXPECT_NEAR(box.min.x + box.max.x, c.viewport.min.x + c.viewport.max.x, 2e-3f);
    }
}

// The viewport runs from 0.5 to 0.5 across, so it has height but no width and no distance could
// fit the box into it. The reference must come back untouched, hence the exact comparison.
TEST(BoardFramingTest, AnEmptyViewportLeavesTheCameraWhereItWas) {
    const FramingLens lens{LOOKING_DOWN, 52.f, 0.5625f, 0.3f};
    const glm::vec3 reference(0.f, 15.f, -14.f);
    EXPECT_EQ(FramingPosition(lens, BOX_MIN, BOX_MAX, {{0.5f, 0.2f}, {0.5f, 0.8f}}, reference), reference);
}

// Hangs the camera under a rig, as CameraMovement expects. The rig's z of -3 and the camera's
// local -11 put the camera at (0, 15, -14), the same place the tests above pass as the reference.
class RigFramingTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig = engine_.scenes().activeScene().createObject("Rig");
        rig->transform().setPosition({0.f, 0.f, -3.f});
        camera = rig->createChild("Camera")->addComponent<engine::Camera>();
        camera->transform().setLocalPosition({0.f, 15.f, -11.f});
        camera->transform().setLocalRotation(LOOKING_DOWN);
        camera->setPixelSize({1280, 720});
        movement = rig->addComponent<CameraMovement>();
        SetField(*movement, "Camera", engine::Handle<engine::Camera>(camera));
        // The component takes a centre and a size instead of two corners. Here they come to (0,
        // 0.7, -0.35) and (8.6, 2.2, 10.7), the very box that Project measures.
        SetField(*movement, "_boardAreaCenter", (BOX_MIN + BOX_MAX) * 0.5f);
        SetField(*movement, "_boardAreaSize", BOX_MAX - BOX_MIN);
        movement->Init();
    }

    engine::Engine engine_;
    engine::Object* rig = nullptr;
    engine::Camera* camera = nullptr;
    CameraMovement* movement = nullptr;
};

// Goes through the rig's whole board phase: frame, reframe for another viewport, return to the
// first one, then begin the battle, after which FrameBoard must have no effect.
TEST_F(RigFramingTest, MovesOnlyTheCameraUntilTheBattleFramingBegins) {
    const ScreenShare middle{{0.3f, 0.05f}, {0.7f, 0.95f}};
    movement->FrameBoard(middle);
    EXPECT_EQ(rig->transform().position(), glm::vec3(0.f, 0.f, -3.f)) << "the rig stays at its start";
    EXPECT_LT(glm::angle(camera->transform().localRotation() * glm::inverse(LOOKING_DOWN)), 1e-5f);
    const ScreenBox box = Project(*camera, BOX_MIN, BOX_MAX);
    // This viewport is 512 by 648 pixels on the 1280 by 720 screen, so the width is what limits
    // the box and both side edges are met.
    EXPECT_NEAR(box.min.x, 0.3f, 2e-3f);
    EXPECT_NEAR(box.max.x, 0.7f, 2e-3f);

    const glm::vec3 framed = camera->transform().localPosition();
    movement->FrameBoard({{0.f, 0.f}, {1.f, 1.f}});
    EXPECT_NE(camera->transform().localPosition(), framed) << "follows a new viewport";
    // Returning to the first viewport must give the first position again, so the result may not
    // build on wherever the previous call left the camera.
    movement->FrameBoard(middle);
    EXPECT_LT(glm::length(camera->transform().localPosition() - framed), 1e-4f) << "the same answer every time";

    movement->SetAtBattleState();
    // No frame runs after SetAtBattleState, so the camera is still where the board framing put it,
    // and a FrameBoard that still worked would show up as a change.
    movement->FrameBoard({{0.f, 0.f}, {1.f, 1.f}});
    EXPECT_EQ(camera->transform().localPosition(), framed);
}

TEST_F(RigFramingTest, WithoutAnAuthoredAreaTheCameraKeepsItsPose) {
    // The size is cleared after Init, so FrameBoard has to look at it when called. A zero size
    // means there is nothing to frame, and the local position from SetUp must survive exactly.
    SetField(*movement, "_boardAreaSize", glm::vec3(0.f));
    movement->FrameBoard({{0.3f, 0.05f}, {0.7f, 0.95f}});
    EXPECT_EQ(camera->transform().localPosition(), glm::vec3(0.f, 15.f, -11.f));
}

}  // namespace
}  // namespace game
