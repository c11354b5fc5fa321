// The frame clock: how many physics steps a frame runs, also when frames
// are slow, and how game time follows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

TEST_F(TimeTest, ALongFrameRunsAtMostTheBoundOfStepsAndSlowsGameTimeToMatch) {
    const float step = engine.time().fixedDeltaTime();
    struct Case {
        float realDelta, timeScale;
        int steps;
        bool slowed;  // game time advances by less than the frame's scaled time
    };
    const Case cases[] = {
        {step, 1.f, 1, false},                                   // one step's worth
        {5.f * step, 1.f, Time::kMaxFixedStepsPerFrame, false},  // just within the bound
        {0.25f, 1.f, Time::kMaxFixedStepsPerFrame, true},        // beyond it: the rest is dropped
        {1.f / 60.f, 5.f, 4, false},                             // fast forward at 60 frames a second
        {0.25f, 0.2f, 2, false},                                 // slow motion needs fewer
        {0.25f, 0.f, 0, false},                                  // paused: neither clock moves
    };
    for (const Case& c : cases) {
        engine.time().setTimeScale(c.timeScale);
        const double before = engine.time().time(), fixedBefore = engine.time().fixedTime();
        const double unscaledBefore = engine.time().unscaledTime();
        const std::string where = std::to_string(c.realDelta) + " s at scale " + std::to_string(c.timeScale);
        EXPECT_EQ(frame(c.realDelta), c.steps) << where;
        const double advanced = engine.time().time() - before;
        EXPECT_NEAR(engine.time().fixedTime() - fixedBefore, c.steps * step, 1e-5) << where;
        EXPECT_NEAR(engine.time().deltaTime(), advanced, 1e-6) << where;
        EXPECT_NEAR(engine.time().unscaledTime() - unscaledBefore, c.realDelta, 1e-6) << "real time is real";
        if (c.slowed) {
            EXPECT_LT(advanced, c.realDelta * c.timeScale - step) << where;
            EXPECT_NEAR(advanced, c.steps * step, step) << "game time moves with what physics stepped";
        } else {
            EXPECT_NEAR(advanced, c.realDelta * c.timeScale, 1e-6) << where;
        }
        // The physics clock is never more than a step behind game time, so
        // the next frame inherits no backlog.
        EXPECT_LT(engine.time().time() - engine.time().fixedTime(), step + 1e-6) << where;
        EXPECT_GE(engine.time().time() - engine.time().fixedTime(), -1e-6) << where;
        engine.time().setTimeScale(1.f);
        EXPECT_LE(frame(1.f / 60.f), 1) << "after " << where;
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
    // The game ran slow rather than skipping: its clock is where physics is.
    EXPECT_NEAR(engine.time().time(), engine.time().fixedTime(), engine.time().fixedDeltaTime());
}

}  // namespace
}  // namespace engine
