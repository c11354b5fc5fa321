// The vibration switch and the throttle of one vibration per 0.1 s of game time.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/feedback/vibration_system.h"
#include "game/progress/prefs_container.h"
#include "tests/support/temp_prefs.h"

namespace game {
namespace {

// The throttle is driven by the engine's game time, so each test pairs this engine with a
// VibrationSystem of its own. The temporary store keeps the on/off switch apart from earlier runs.
// Members are destroyed in reverse order, so the engine goes before the store.
class VibrationTest : public ::testing::Test {
protected:
    // One frame of the board phase: the engine advances, then the throttle.
    void Frame(VibrationSystem& vibration, float delta) {
        // The engine moves first, so the Tick after it works with the time of this frame.
        engine_.runFrame(delta);
        vibration.Tick();
    }

    testsupport::TempPrefs prefs_{"vibration_test"};
    engine::Engine engine_;
};

TEST_F(VibrationTest, OneVibrationPerTenthOfASecond) {
    VibrationSystem vibration;
    // Both values are cut, not rounded: 100.9 gives amplitude 100 and 50.7 gives 50 ms, where
    // rounding would give 101 and 51.
    vibration.VibrateControl(100.9f, 50.7f);
    vibration.VibrateControl(100.f, 100.f);
    ASSERT_EQ(vibration.Device().RequestCount(), 1) << "the second request of the frame is dropped";
    EXPECT_EQ(vibration.Device().LastRequest().durationMs, 50) << "sharpness is the duration, truncated";
    EXPECT_EQ(vibration.Device().LastRequest().amplitude, 100);

    for (int i = 0; i < 3; ++i) Frame(vibration, 0.025f);  // 0.075 s
    // Falls 0.075 s after the accepted request, so it is dropped. It must not restart the interval
    // either, or the request at 0.1 s below would be dropped too.
    vibration.VibrateControl(20.f, 20.f);
    EXPECT_EQ(vibration.Device().RequestCount(), 1) << "dropped, not queued";
    Frame(vibration, 0.025f);  // 0.1 s
    vibration.VibrateControl(20.f, 20.f);
    EXPECT_EQ(vibration.Device().RequestCount(), 2);
}

TEST_F(VibrationTest, ThrottleStaysClosedWithoutTicksOrGameTime) {
    VibrationSystem vibration;
    vibration.VibrateControl(100.f, 100.f);
    // The result screens do not tick it.
    for (int i = 0; i < 10; ++i) engine_.runFrame(0.05f);
    // Half a second of engine time has passed, five times the interval, but without a Tick the
    // throttle is still closed.
    vibration.VibrateControl(100.f, 100.f);
    EXPECT_EQ(vibration.Device().RequestCount(), 1);
    // Paused time does not advance it.
    engine_.time().setTimeScale(0.f);
    // Here Tick does run, but with a time scale of 0 each frame adds nothing.
    for (int i = 0; i < 10; ++i) Frame(vibration, 0.05f);
    vibration.VibrateControl(100.f, 100.f);
    EXPECT_EQ(vibration.Device().RequestCount(), 1);
    engine_.time().setTimeScale(1.f);
    // Two frames of 0.05 s make exactly the 0.1 s that opens it again.
    for (int i = 0; i < 2; ++i) Frame(vibration, 0.05f);
    vibration.VibrateControl(100.f, 100.f);
    EXPECT_EQ(vibration.Device().RequestCount(), 2);
}

TEST_F(VibrationTest, SwitchOffKeepsTheThrottleOpenAndPersists) {
    {
        // This scope ends the first system, so the checks after it can only learn the switch from
        // the store.
        VibrationSystem vibration;
        EXPECT_TRUE(vibration.IsVibrationActive()) << "on when never set";
        vibration.SetActiveVibration(false);
        vibration.VibrateControl(100.f, 100.f);
        EXPECT_EQ(vibration.Device().RequestCount(), 0);
        vibration.SetActiveVibration(true);
        vibration.VibrateControl(100.f, 100.f);
        EXPECT_EQ(vibration.Device().RequestCount(), 1) << "the switched-off request did not close the throttle";
        vibration.SetActiveVibration(false);
    }
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::IS_USE_VIBRO), 0);
    EXPECT_FALSE(VibrationSystem().IsVibrationActive()) << "the next run starts switched off";
    // With the key gone the system falls back to its default, which is on.
    engine::prefs().deleteKey(PrefsContainer::IS_USE_VIBRO);
    EXPECT_TRUE(VibrationSystem().IsVibrationActive());
    engine::prefs().setInt(PrefsContainer::IS_USE_VIBRO, 2);
    EXPECT_FALSE(VibrationSystem().IsVibrationActive()) << "only 1 means on";
}

}  // namespace
}  // namespace game
