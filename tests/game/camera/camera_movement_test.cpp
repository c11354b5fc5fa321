// The camera rig: following the army's depth, battle framing and shakes.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "game/camera/camera_movement.h"
#include "tests/support/fixture_helpers.h"

namespace game {
namespace {

using testsupport::SetField;

class CameraMovementTest : public ::testing::Test {
protected:
    // The rig's z of -2 when Init runs is the start depth that the follow test measures against,
    // and the camera's 30 degree pitch is what the battle framing lowers.
    void SetUp() override {
        engine::Object* rig = engine_.scenes().activeScene().createObject("Rig");
        rig->transform().setPosition({0.f, 5.f, -2.f});
        camera = rig->createChild("Camera")->addComponent<engine::Camera>();
        camera->transform().setLocalEulerAngles({30.f, 0.f, 0.f});
        movement = rig->addComponent<CameraMovement>();
        // The camera handle and the shake curves are in place before Init, so it never runs on a
        // half-filled component.
        SetField(*movement, "Camera", engine::Handle<engine::Camera>(camera));
        // A bump that starts and ends at zero, so a shake visibly moves.
        SetField(*movement, "_shakeCurves",
                 std::vector<engine::AnimationCurve>{
                     engine::AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}})});
        SetField(*movement, "_shakeIntensityCurve", engine::AnimationCurve::constant(1.f));
        movement->Init();
    }
    glm::vec3 RigPosition() const { return movement->transform().position(); }
    // At the default step, 50 frames make one second of game time.
    void Run(int frames, float delta = 0.02f) {
        for (int i = 0; i < frames; ++i) engine_.runFrame(delta);
    }

    engine::Engine engine_;
    engine::Camera* camera = nullptr;
    CameraMovement* movement = nullptr;
};

TEST_F(CameraMovementTest, FollowsDepthOnlyForwardAndOutsideTheDeadZone) {
    // Half a second of game time in one frame (physics steps of 0.1 s keep it
    // within the frame-time guard): 5 x 0.5 is capped at the whole way.
    engine_.time().setFixedDeltaTime(0.1f);
    // Move is called between frames and takes its step from the last frame's delta, so this frame
    // decides how far the calls below travel.
    engine_.runFrame(0.5f);
    engine_.time().setFixedDeltaTime(0.02f);
    movement->Move(10.f);
    EXPECT_FLOAT_EQ(RigPosition().z, 10.f);
    EXPECT_FLOAT_EQ(RigPosition().y, 5.f);

    // Off by 0.0005 the rig stays put, while 0.002 below moves it, so the threshold lies between
    // the two.
    movement->Move(10.0005f);
    EXPECT_FLOAT_EQ(RigPosition().z, 10.f) << "inside the dead zone";
    movement->Move(10.002f);
    EXPECT_FLOAT_EQ(RigPosition().z, 10.002f);

    // A depth of -3 is behind the start at -2 and is ignored. The next call's -1 is behind the rig
    // but ahead of the start, so it is followed: the limit is the start depth, not the furthest
    // depth reached.
    movement->Move(-3.f);
    EXPECT_FLOAT_EQ(RigPosition().z, 10.002f) << "never behind the start";
    movement->Move(-1.f);
    EXPECT_LT(RigPosition().z, 10.002f) << "back towards a depth still ahead of the start";

    engine_.runFrame(0.02f);  // k = 0.1
    const float before = RigPosition().z;
    movement->Move(20.f);
    // The rig stands at -1 by now, so with k = 0.1 it covers a tenth of the 21 units to 20 and
    // arrives at 1.1.
    EXPECT_NEAR(RigPosition().z, before + (20.f - before) * 0.1f, 1e-4f);

    // From here on the rig no longer follows, even for a depth as far outside the dead zone as 40.
    movement->MoveToBoss();
    const glm::vec3 stopped = RigPosition();
    movement->Move(40.f);
    EXPECT_EQ(RigPosition(), stopped);
}

TEST_F(CameraMovementTest, BattleFramingIsRelativeAndAddsUp) {
    // The lift follows the camera's up as it was before the pitch changed, so it is read first.
    // The rig is not rotated, so this world direction can be added to a local position.
    const glm::vec3 up = camera->transform().up();
    const glm::vec3 start = camera->transform().localPosition();
    movement->SetAtBattleState();
    Run(50);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 20.f, 0.01f);
    EXPECT_LT(glm::length(camera->transform().localPosition() - (start + up)), 1e-4f) << "lifted by its own up";
    // The second call starts from the pose the first one reached, taking the pitch from 20 to 10
    // degrees instead of returning to a fixed angle.
    movement->SetAtBattleState();
    Run(50);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 10.f, 0.01f);
}

TEST_F(CameraMovementTest, PositionShakeEndsWhereTheRigStoodWhenItStarted) {
    SetField(*movement, "_isPositionShake", true);
    movement->transform().setPosition({0.f, 5.f, 3.f});  // the battle took it forward since Init
    movement->ShakeCamera(0.3f, 0.15f);
    // Three frames are 0.06 s of the 0.15 s shake, close to the middle of the bump. The ten frames
    // after that carry it well past the end.
    Run(3);
    EXPECT_NE(RigPosition(), glm::vec3(0.f, 5.f, 3.f)) << "shaking";
    Run(10);
    EXPECT_EQ(RigPosition(), glm::vec3(0.f, 5.f, 3.f)) << "not cut back to the board";
}

TEST_F(CameraMovementTest, RotationShakeEndsWithTheRigAtIdentityAndTheCameraAtRest) {
    // The rig starts turned by 45 degrees, yet the shake ends with it at identity. The camera's
    // world rotation must still match the one before, so that turn has to pass into the camera and
    // not be lost.
    movement->transform().setRotation(glm::quat(glm::radians(glm::vec3(0.f, 45.f, 0.f))));
    const glm::quat rest = camera->transform().rotation();
    movement->ShakeCamera(5.f, 0.15f);
    Run(4);
    EXPECT_GT(glm::angle(camera->transform().rotation() * glm::inverse(rest)), 0.01f) << "shaking";
    Run(10);
    const glm::quat rig = movement->transform().rotation();
    // A quaternion and its negative are the same rotation, so identity may show w as 1 or -1.
    EXPECT_NEAR(std::abs(rig.w), 1.f, 1e-5f);
    EXPECT_LT(glm::angle(camera->transform().rotation() * glm::inverse(rest)), 1e-3f);
}

TEST_F(CameraMovementTest, SwitchedOffShakeStartsNothing) {
    SetField(*movement, "_isShakeCamera", false);
    SetField(*movement, "_isPositionShake", true);
    // A shake runs as a routine, so an unchanged count shows that none was started, without
    // waiting for frames to pass.
    const std::size_t running = engine_.routines().runningCount();
    movement->ShakeCamera(1.f, 1.f);
    EXPECT_EQ(engine_.routines().runningCount(), running);
}

}  // namespace
}  // namespace game
