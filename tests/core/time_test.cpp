// The frame clock: how many physics steps a frame runs, also when frames
// are slow.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

// Counts the fixed steps of every frame.
struct StepCounter : Component {
    ENGINE_REFLECTED(StepCounter)
public:
    static void describe(Fields<StepCounter>&) {}
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};
ENGINE_REGISTER(StepCounter)

class TimeTest : public ::testing::Test {
protected:
    TimeTest() : counter(engine.scenes().activeScene().createObject("counter")->addComponent<StepCounter>()) {}
    // Runs one frame and returns the fixed steps it ran.
    int frame(float realDelta) {
        const int before = counter->steps;
        engine.runFrame(realDelta);
        return counter->steps - before;
    }
    Engine engine;
    StepCounter* counter;
};

TEST_F(TimeTest, ALongFrameRunsAtMostTheBoundOfStepsAndLeavesNoBacklog) {
    const float step = engine.time().fixedDeltaTime();
    struct Case {
        float realDelta, timeScale;
        int steps;
    };
    const Case cases[] = {
        {step, 1.f, 1},                                   // one step's worth
        {5.f * step, 1.f, Time::kMaxFixedStepsPerFrame},  // just within the bound
        {0.25f, 1.f, Time::kMaxFixedStepsPerFrame},       // beyond it: the rest is skipped
        {1.f / 60.f, 5.f, 4},                             // fast forward at 60 frames a second
        {0.25f, 0.2f, 2},                                 // slow motion needs fewer
    };
    for (const Case& c : cases) {
        engine.time().setTimeScale(c.timeScale);
        const double before = engine.time().time();
        EXPECT_EQ(frame(c.realDelta), c.steps) << c.realDelta << " s at scale " << c.timeScale;
        EXPECT_NEAR(engine.time().time() - before, c.realDelta * c.timeScale, 1e-6) << "game time is not cut";
        // The physics clock is never more than a step behind game time, so
        // the next frame does not inherit the skipped steps.
        EXPECT_LT(engine.time().time() - engine.time().fixedTime(), step + 1e-6);
        EXPECT_GE(engine.time().time() - engine.time().fixedTime(), -1e-6);
        engine.time().setTimeScale(1.f);
        EXPECT_LE(frame(1.f / 60.f), 1) << "after " << c.realDelta << " s at scale " << c.timeScale;
    }
}

TEST_F(TimeTest, FixedStepsKeepPaceWithGameTimeAtSixtyFramesASecond) {
    int most = 0;
    for (int i = 0; i < 600; ++i) most = std::max(most, frame(1.f / 60.f));
    EXPECT_EQ(most, 1);
    EXPECT_NEAR(counter->steps, 500, 1) << "10 s of game time in steps of 0.02 s";
}

// Every step costs more real time than it simulates, so each frame is
// longer than the last until the bound holds the step count: without it the
// frames would grow to the debugger-stop cap and run 16 steps each.
TEST_F(TimeTest, AFrameSlowedByItsOwnStepsDoesNotSpiral) {
    constexpr float kRealSecondsPerStep = 0.035f, kRestOfTheFrame = 0.005f;
    std::vector<int> steps{frame(1.f / 60.f)};
    for (int i = 0; i < 40; ++i)
        steps.push_back(frame(static_cast<float>(steps.back()) * kRealSecondsPerStep + kRestOfTheFrame));
    EXPECT_LE(*std::max_element(steps.begin(), steps.end()), Time::kMaxFixedStepsPerFrame);
    EXPECT_EQ(steps.back(), Time::kMaxFixedStepsPerFrame) << "the load keeps it at the bound, not beyond";
}

}  // namespace
}  // namespace engine
