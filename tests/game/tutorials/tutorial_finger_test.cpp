// The tutorials' finger on a bare camera and interface element: the drag
// gesture waits its pause, follows its points and the camera every frame and
// starts over when shown again; the resting finger pulses on real time.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_movement.h"
#include "game/ui/tutorial_finger_movement_panel.h"
#include "tests/support/fixture_helpers.h"

namespace game {
namespace {

using testsupport::SetField;

// Drives TutorialFingerMovementPanel through an engine running in fixed steps, with no scene file
// and no window. The fixture builds a camera under a rig, a panel with a hidden finger, and two
// ground points. Each test then calls StartShow, runs frames, and compares the finger's position,
// scale or visibility with the points as the camera projects them. Between them, the checks at
// 0.9, 1.2 and 1.5 seconds place the end of the drag's pause after 0.9 s and before 1.2 s, so
// changing that pause means changing the run lengths here.
constexpr float FRAME = 1.f / 60.f;

class TutorialFingerTest : public ::testing::Test {
protected:
    TutorialFingerTest() {
        engine::Scene& scene = engine_.scenes().activeScene();
        engine::Object* rigObject = scene.createObject("Rig");
        auto* rig = rigObject->addComponent<CameraMovement>();
        engine::Object* cameraObject = rigObject->createChild("Camera");
        cameraObject->transform().setLocalPosition({0.f, 10.f, -10.f});
        cameraObject->transform().setLocalRotation(glm::quat(glm::radians(glm::vec3(45.f, 0.f, 0.f))));
        camera_ = cameraObject->addComponent<engine::Camera>();
        SetField(*rig, "Camera", engine::Handle<engine::Camera>(camera_));
        // Never laid out: the panel's frame is the screen's, so a finger
        // position is the screen point itself.
        engine::Object* panelObject = scene.createObject("FingerPanel");
        panelObject->addComponent<engine::RectTransform>();
        engine::Object* fingerObject = panelObject->createChild("Finger");
        finger_ = fingerObject->addComponent<engine::RectTransform>();
        // Starts hidden, so a finger that Shown() reports as visible was activated by the panel.
        fingerObject->setActive(false);
        panel_ = panelObject->addComponent<TutorialFingerMovementPanel>();
        SetField(*panel_, "_finger", engine::Handle<engine::RectTransform>(finger_));
        panel_->Init(rig);
        from_ = scene.createObject("From");
        // Both points lie on the ground at the same depth before the camera, so they project to
        // the same screen height and a drag between them changes x alone.
        from_->transform().setPosition({-2.f, 0.f, 0.f});
        to_ = scene.createObject("To");
        to_->transform().setPosition({2.f, 0.f, 0.f});
    }
    void Run(float seconds) {
        // The small margin stops float drift from adding a frame: 0.9 s gives 54 steps, and
        // Run(FRAME) gives exactly one.
        for (float t = 0.f; t < seconds - 1e-4f; t += FRAME) engine_.runFrame(FRAME);
    }
    glm::vec2 ScreenOf(const engine::Object& point) const {
        return glm::vec2(camera_->worldToScreenPoint(point.transform().position()));
    }
    bool Shown() const { return finger_->object().activeSelf(); }
    // The finger takes its points by handle.
    static engine::Handle<engine::Object> Point(engine::Object* object) { return object; }

    engine::Engine engine_;
    engine::Camera* camera_ = nullptr;
    engine::RectTransform* finger_ = nullptr;
    TutorialFingerMovementPanel* panel_ = nullptr;
    engine::Object* from_ = nullptr;
    engine::Object* to_ = nullptr;
};

TEST_F(TutorialFingerTest, TheDragShowsAfterItsPauseAndRunsBetweenThePointsOnScreen) {
    panel_->StartShow(Point(from_), Point(to_));
    Run(0.9f);
    EXPECT_FALSE(Shown());
    Run(0.6f);
    ASSERT_TRUE(Shown());
    const glm::vec2 a = ScreenOf(*from_), b = ScreenOf(*to_);
    EXPECT_NEAR(finger_->position.y, a.y, 1e-3f);
    // At 1.5 s the gesture has to be under way and unfinished, so both bounds are strict.
    EXPECT_GT(finger_->position.x, a.x);
    EXPECT_LT(finger_->position.x, b.x);

    panel_->Stop();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(panel_->IsGestureRunning());
}

TEST_F(TutorialFingerTest, ShownAgainTheDragStartsOverFromItsPause) {
    panel_->StartShow(Point(from_), Point(to_));
    Run(1.3f);
    panel_->StartShow(Point(from_), Point(to_));
    // Read after the second StartShow, so whatever that call itself does to the position is
    // already included.
    const glm::vec2 held = finger_->position;
    Run(0.9f);
    EXPECT_EQ(finger_->position, held) << "the new gesture is still in its pause";
    EXPECT_TRUE(panel_->IsGestureRunning());
    Run(0.3f);
    // 1.2 s after the restart the pause is over. Without a restart the finger would have moved
    // during the 0.9 s before.
    EXPECT_NE(finger_->position, held);
}

TEST_F(TutorialFingerTest, TheDragFollowsItsPointsAndTheCameraEveryFrame) {
    // Resting on the first point all the way.
    SetField(*panel_, "_movementVelocityCurve", engine::AnimationCurve::constant(0.f));
    panel_->StartShow(Point(from_), Point(to_));
    Run(1.2f);
    EXPECT_NEAR(finger_->position.x, ScreenOf(*from_).x, 1e-3f);
    // The camera and the point both move before a single frame runs, so screen positions cached at
    // StartShow, or at the frame before, would fail both checks.
    camera_->transform().setLocalPosition({3.f, 10.f, -10.f});
    from_->transform().setPosition({-2.f, 0.f, 1.f});
    Run(FRAME);
    const glm::vec2 moved = ScreenOf(*from_);
    EXPECT_NEAR(finger_->position.x, moved.x, 1e-3f);
    EXPECT_NEAR(finger_->position.y, moved.y, 1e-3f);
}

TEST_F(TutorialFingerTest, TheRestingFingerPulsesWhileGameTimeIsStopped) {
    engine::engineTime().setTimeScale(0.f);
    panel_->StartShow(Point(from_), true);
    EXPECT_TRUE(Shown());
    // With one point there is no pause: the finger is visible and in place before any frame has
    // run.
    EXPECT_EQ(finger_->position, ScreenOf(*from_));
    // The starting values are the reverse of the extremes sought, so the first frame can replace
    // them. The 90 frames cover 1.5 s of real time while game time stands still.
    float smallest = 1.f, largest = 0.f;
    for (int frame = 0; frame < 90; ++frame) {
        engine_.runFrame(FRAME);
        smallest = std::min(smallest, finger_->scale.x);
        largest = std::max(largest, finger_->scale.x);
    }
    EXPECT_LT(smallest, 0.85f) << "the pulse shrinks it";
    EXPECT_GT(largest, 0.95f);
}

}  // namespace
}  // namespace game
