// Tweens: easing, timing options, loops, killing, lifetime with the target,
// and callbacks that start or kill tweens while the manager ticks.
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/tween.h"

namespace engine {
namespace {

// Starts tweens on objects in a real engine, runs frames of known length and compares the values
// with ones worked out by hand. Options are chained onto the call that starts a tween, and a
// TweenHandle kept from it can later query, pause or kill it. Values change when runFrame() ticks
// the manager, but from() and a completing kill write at once. With the default quarter-second
// frame, four frames play a one-second tween exactly. Callbacks capture test locals by reference,
// so no frame may run once those locals are gone.
class TweenTest : public ::testing::Test {
protected:
    // The tweens below are timed in quarter-second frames; physics steps of
    // 0.05 s keep such a frame within the frame-time guard, so game time
    // advances by all of it.
    TweenTest() { engine.time().setFixedDeltaTime(0.05f); }
    Object& make(const char* name = "o") { return *engine.scenes().activeScene().createObject(name); }
    void frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
    Engine engine;
};

// World x. The objects passed in are roots, so it equals their local x.
float x(Object& o) { return o.transform().position().x; }

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndClampsTime) {
    // Walks the enum's own listing instead of a handwritten one, so a curve added to that listing
    // is checked too.
    for (const auto& [ease, name] : enumNames(Ease{})) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(easeValue(ease, 0.f), 0.f, 1e-5f);
        EXPECT_NEAR(easeValue(ease, 1.f), 1.f, 1e-5f);
        EXPECT_NEAR(easeValue(ease, -3.f), 0.f, 1e-5f);
        EXPECT_NEAR(easeValue(ease, 4.f), 1.f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(easeValue(Ease::Linear, 0.3f), 0.3f);
    // QuadOut at half time is 1 - 0.5 * 0.5 = 0.75, and QuadIn is 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(easeValue(Ease::QuadOut, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(easeValue(Ease::QuadIn, 0.5f), 0.25f);
    EXPECT_GT(easeValue(Ease::BackOut, 0.7f), 1.f);  // overshoots the end
    EXPECT_LT(easeValue(Ease::BackIn, 0.3f), 0.f);   // pulls back first
    EXPECT_EQ(kDefaultEase, Ease::QuadOut);
}

TEST_F(TweenTest, MoveAdvancesFromTheNextTickAndCompletesOnceAtTheExactEnd) {
    Object& o = make();
    int completed = 0;
    TweenHandle h = tween::move(o.transform(), {10, 0, 0}, 1.f).ease(Ease::Linear).onComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(x(o), 0.f);
    frames(2);
    EXPECT_NEAR(x(o), 5.f, 1e-4f);
    EXPECT_TRUE(h.isRunning());
    frames(2);
    EXPECT_FLOAT_EQ(x(o), 10.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.isRunning());
    // Runs past the end to show that the callback does not fire a second time.
    frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine.tweens().runningCount(), 0u);
}

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
    Object& o = make();
    // No ease is given, so the value at half time tells the curves apart: a linear move would
    // stand at 4, not 6.
    tween::localMove(o.transform(), {8, 0, 0}, 1.f);
    frames(2);
    EXPECT_NEAR(o.transform().localPosition().x, 6.f, 1e-4f);  // 8 * 0.75
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Object& o = make();
    // The first frame uses half the delay and the second the rest, leaving x at the 2 set in
    // between. Half the run then gives 2 + (10 - 2) * 0.5 = 6; a start value read when the tween
    // was created would give 5.
    tween::move(o.transform(), {10, 0, 0}, 1.f).ease(Ease::Linear).delay(0.5f);
    frames(1);
    o.transform().setPosition({2, 0, 0});  // moved while the tween waits
    frames(1);
    EXPECT_FLOAT_EQ(x(o), 2.f);
    frames(2);  // delay used up exactly; then half the run
    EXPECT_NEAR(x(o), 6.f, 1e-4f);
}

TEST_F(TweenTest, LeftoverDelayTimeCountsTowardsTheRun) {
    Object& o = make();
    tween::move(o.transform(), {10, 0, 0}, 1.f).ease(Ease::Linear).delay(0.1f);
    frames(1);  // 0.15 s of this frame belong to the run
    EXPECT_NEAR(x(o), 1.5f, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        const char* name;
        int count;
        LoopType type;
        int framesRun;  // 0.25 s each, 1 s per play
        float expected;
        bool running;
    };
    // Five frames are 1.25 s, a quarter into the second play: Restart stands at 2.5, while Yoyo
    // runs back from 10 to 7.5. An even number of yoyo plays ends at the start, an odd number at
    // the end. The endless case runs 165 frames, 41 whole plays and a quarter of the 42nd, which
    // runs backwards, hence 7.5 again.
    const Case cases[] = {
        {"restart second play", 2, LoopType::Restart, 5, 2.5f, true},
        {"restart ends at the end", 2, LoopType::Restart, 8, 10.f, false},
        {"yoyo second play runs back", 2, LoopType::Yoyo, 5, 7.5f, true},
        {"yoyo of two ends at the start", 2, LoopType::Yoyo, 8, 0.f, false},
        {"yoyo of three ends at the end", 3, LoopType::Yoyo, 12, 10.f, false},
        {"forever keeps going", -1, LoopType::Yoyo, 4 * 41 + 1, 7.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& o = make();
        TweenHandle h = tween::move(o.transform(), {10, 0, 0}, 1.f).ease(Ease::Linear).loops(c.count, c.type);
        frames(c.framesRun);
        EXPECT_NEAR(x(o), c.expected, 1e-3f);
        EXPECT_EQ(h.isRunning(), c.running);
        // Ends the cases that are still running; on a finished tween it does nothing.
        h.kill();
    }
}

TEST_F(TweenTest, RelativeEndsAreAddedToTheStart) {
    Object& o = make();
    o.transform().setLocalPosition({2, 1, 0});
    o.transform().setLocalScale(glm::vec3(2.f));
    tween::localMove(o.transform(), {1, 0, 0}, 0.5f).relative();
    // A relative scale is added, not multiplied: 2 + 0.5 = 2.5 on each axis.
    tween::scale(o.transform(), 0.5f, 0.5f).relative();
    // Pitch up by 10 degrees about the object's own x axis, from a yawed start.
    o.transform().setLocalEulerAngles({0, 90, 0});
    const glm::quat start = o.transform().localRotation();
    tween::localRotate(o.transform(), glm::vec3(-10, 0, 0), 0.5f).relative();
    frames(2);
    EXPECT_NEAR(o.transform().localPosition().x, 3.f, 1e-5f);
    EXPECT_NEAR(o.transform().localScale().y, 2.5f, 1e-5f);
    // The step is multiplied on the right, which turns about the object's own x axis; on the left
    // it would turn about the parent's.
    const glm::quat expected = start * glm::angleAxis(glm::radians(-10.f), glm::vec3(1, 0, 0));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(o.transform().localRotation(), expected)), 1.f, 1e-5f);
}

TEST_F(TweenTest, FromIsAppliedAtOnceEvenWithADelay) {
    Object& o = make();
    o.transform().setPosition({5, 0, 0});
    // The object already stands on the target, so only from() can put it at -5. Six frames are 1.5
    // s: 1 s of delay, then half of the way from -5 to 5, which is 0.
    tween::move(o.transform(), {5, 0, 0}, 1.f).ease(Ease::Linear).from(glm::vec3(-5, 0, 0)).delay(1.f);
    EXPECT_FLOAT_EQ(x(o), -5.f);
    frames(6);
    EXPECT_NEAR(x(o), 0.f, 1e-4f);

    std::vector<float> seen;
    tween::value(nullptr, 0.f, 1.f, 1.f, [&](float v) { seen.push_back(v); }).from(0.5f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 0.5f);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheTimeScaleIsZero) {
    Object& a = make("a");
    Object& b = make("b");
    engine.time().setTimeScale(0.f);
    TweenHandle real = tween::move(a.transform(), {1, 0, 0}, 0.5f).realTime();
    TweenHandle game = tween::move(b.transform(), {1, 0, 0}, 0.5f);
    // Passes 0.75 s of real time, more than the 0.5 s run, while game time stands still.
    frames(3);
    EXPECT_FLOAT_EQ(x(a), 1.f);
    EXPECT_FALSE(real.isRunning());
    EXPECT_FLOAT_EQ(x(b), 0.f);
    EXPECT_TRUE(game.isRunning());
}

TEST_F(TweenTest, KillStopsInPlaceAndKillWithCompleteJumpsToTheEnd) {
    Object& a = make("a");
    Object& b = make("b");
    int completedA = 0, completedB = 0;
    TweenHandle ha = tween::move(a.transform(), {10, 0, 0}, 1.f).ease(Ease::Linear).onComplete([&] { ++completedA; });
    TweenHandle hb = tween::move(b.transform(), {10, 0, 0}, 1.f).onComplete([&] { ++completedB; });
    frames(1);
    ha.kill();
    hb.kill(true);
    EXPECT_NEAR(x(a), 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(x(b), 10.f);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(completedB, 1);
    EXPECT_FALSE(ha.isRunning());
    // Long enough for the killed tween to have finished, had it still been running.
    frames(4);
    EXPECT_NEAR(x(a), 2.5f, 1e-4f);
    // Ended and empty handles stay safe to use, even once the slot is reused.
    hb.kill(true);
    EXPECT_EQ(completedB, 1);
    // A new tween on the same object: the old handle must neither report it as running nor kill
    // it.
    TweenHandle reused = tween::move(a.transform(), {0, 0, 0}, 1.f);
    EXPECT_FALSE(ha.isRunning());
    ha.kill();
    EXPECT_TRUE(reused.isRunning());
    TweenHandle empty;
    empty.kill(true);
    EXPECT_FALSE(empty.isRunning());
}

TEST_F(TweenTest, KillWithCompleteBeforeTheFirstTickStillEndsAtTheTarget) {
    Object& o = make();
    o.transform().setLocalPosition({1, 0, 0});
    // The tween is still in its delay and has not read its start value. The kill has to read it
    // first, so that the relative end becomes 1 + 2 = 3.
    tween::localMove(o.transform(), {2, 0, 0}, 1.f).relative().delay(5.f).kill(true);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 3.f);
}

TEST_F(TweenTest, ATweenEndsSilentlyWithItsTargetOrOwner) {
    Object& target = make("target");
    Object& owner = make("owner");
    int completed = 0, setterCalls = 0;
    TweenHandle move = tween::move(target.transform(), {1, 0, 0}, 1.f).onComplete([&] { ++completed; });
    // A value tween has no transform to follow, so the owner passed first decides how long it
    // lives.
    TweenHandle fade =
        tween::value(&owner, 0.f, 1.f, 1.f, [&](float) { ++setterCalls; }).onComplete([&] { ++completed; });
    frames(1);
    const int callsBefore = setterCalls;
    engine.destroy(&target);
    engine.destroy(&owner);
    // Checked before another frame runs: the handles report the end as soon as the objects are
    // destroyed, not at the next tick.
    EXPECT_FALSE(move.isRunning());
    EXPECT_FALSE(fade.isRunning());
    move.kill(true);  // completing a tween whose target is gone does nothing
    frames(6);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(setterCalls, callsBefore);
    EXPECT_EQ(engine.tweens().runningCount(), 0u);
}

TEST_F(TweenTest, TweensKeepRunningOnInactiveObjects) {
    Object& o = make();
    o.setActive(false);
    tween::scale(o.transform(), 3.f, 0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 3.f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheTick) {
    Object& o = make();
    // Declared ahead of the tweens because the callbacks use these handles by reference. The
    // setter of suicidal first runs in the tick, by which time its handle has been assigned.
    TweenHandle second, victim, suicidal;
    int suicidalCalls = 0;
    victim = tween::localMove(o.transform(), {0, 0, 9}, 10.f);
    tween::localMove(o.transform(), {1, 0, 0}, 0.25f).ease(Ease::Linear).onComplete([&] {
        victim.kill();
        // Started during the tick: first advanced in the next frame.
        second = tween::localMove(o.transform(), {1, 1, 0}, 0.5f).ease(Ease::Linear);
    });
    suicidal = tween::value(nullptr, 0.f, 1.f, 1.f, [&](float) {
        ++suicidalCalls;
        // Completing writes the end value through this same setter, which calls kill() again. By
        // then the tween counts as ended, so the nested call does nothing and the count stops at
        // 2.
        suicidal.kill(true);  // completing itself from its own setter
    });
    frames(1);
    EXPECT_FALSE(victim.isRunning());
    ASSERT_TRUE(second.isRunning());
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 0.f);
    EXPECT_FALSE(suicidal.isRunning());
    EXPECT_EQ(suicidalCalls, 2);  // once in the tick, once for the end value; never again
    frames(1);
    // This is the second tween's first advance: 0.25 s of 0.5 s, so half of the way to y = 1.
    EXPECT_NEAR(o.transform().localPosition().y, 0.5f, 1e-4f);
    frames(1);
    EXPECT_FALSE(second.isRunning());
    EXPECT_EQ(suicidalCalls, 2);
}

TEST_F(TweenTest, ChainedCompletionsRunInOrderAcrossFrames) {
    Object& o = make();
    std::vector<int> order;
    tween::scale(o.transform(), 2.f, 0.25f).onComplete([&] {
        order.push_back(1);
        // Started from the first tween's callback, it has its whole 0.25 s ahead of it and so
        // completes one frame later, not in the same tick.
        tween::scale(o.transform(), 1.f, 0.25f).onComplete([&] { order.push_back(2); });
    });
    frames(1);
    EXPECT_EQ(order, std::vector<int>{1});
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.f);
}

TEST_F(TweenTest, KillAllEndsOnlyTheTweensOfThatObject) {
    Object& a = make("a");
    Object& b = make("b");
    int completed = 0;
    tween::scale(a.transform(), 2.f, 1.f).onComplete([&] { ++completed; });
    tween::value(&a, 0.f, 1.f, 1.f, [](float) {});
    TweenHandle other = tween::scale(b.transform(), 2.f, 1.f);
    // Counts both the tween on a's transform and the value tween that a merely owns. Only the
    // first has a completion callback, so completed becomes 1.
    EXPECT_EQ(tween::killAll(a, true), 2);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(a.transform().localScale().x, 2.f);
    EXPECT_TRUE(other.isRunning());
    EXPECT_EQ(tween::killAll(a), 0);
}

TEST_F(TweenTest, WorldRotationUnderARotatedParentReachesTheWorldTarget) {
    Object& parent = make("parent");
    parent.transform().setEulerAngles({0, 45, 0});
    Object* child = parent.createChild("child");
    const glm::quat target = glm::quat(glm::radians(glm::vec3(30, -20, 0)));
    // BackOut passes the target before settling, so the blend also goes beyond 1 on the way; the
    // end must still be exact, in world space and not relative to the turned parent.
    tween::rotate(child->transform(), target, 0.5f).ease(Ease::BackOut);
    frames(2);
    EXPECT_NEAR(std::abs(glm::dot(child->transform().rotation(), target)), 1.f, 1e-5f);
}

TEST_F(TweenTest, PausedTweensHoldTheirValueAndTime) {
    Object& o = make();
    TweenHandle h = tween::move(o.transform(), {4, 0, 0}, 1.f).ease(Ease::Linear);
    frames(1);
    h.pause();
    EXPECT_TRUE(h.isPaused());
    // Three frames would finish the run if paused time counted. One frame before the pause and
    // three after it make up the full second.
    frames(3);
    EXPECT_NEAR(x(o), 1.f, 1e-4f);
    h.play();
    frames(3);
    EXPECT_FLOAT_EQ(x(o), 4.f);
}

TEST_F(TweenTest, ShakesStayWithinStrengthAndReturnToTheStartPose) {
    Object& o = make();
    o.transform().setLocalPosition({1, 2, 3});
    o.transform().setLocalEulerAngles({10, 0, 0});
    const glm::quat startRotation = o.transform().localRotation();
    int completed = 0;
    // Strength is set per axis; the zero for y is why the loop expects no vertical offset at all.
    tween::shakePosition(o.transform(), 1.f, glm::vec3(0.5f, 0.f, 0.5f), 20.f, 90.f, false).onComplete([&] {
        ++completed;
    });
    tween::shakeRotation(o.transform(), 1.f, 5.f, 20.f, 90.f, true);
    float largest = 0.f;
    // 49 frames of 0.02 s are 0.98 s, so both shakes are still running in every pass and the frame
    // after the loop ends them.
    for (int i = 0; i < 49; ++i) {
        engine.runFrame(0.02f);
        const glm::vec3 offset = o.transform().localPosition() - glm::vec3(1, 2, 3);
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-4f);
        EXPECT_NEAR(offset.y, 0.f, 1e-6f);
        largest = std::max(largest, glm::length(offset));
    }
    // Without this, a shake that never moved the object would pass the upper limits above.
    EXPECT_GT(largest, 0.1f);
    frames(1);
    EXPECT_EQ(completed, 1);
    // Compared exactly: the end has to put the start position back, not leave the remainder of
    // many small offsets.
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(std::abs(glm::dot(o.transform().localRotation(), startRotation)), 1.f, 1e-6f);
}

// Does without the fixture because it needs a moment with no engine, and then a second engine
// after the first is gone.
TEST(TweenHandleTest, HandlesFromAnEarlierEngineNameNothing) {
    TweenHandle old;
    {
        Engine first;
        Object* o = first.scenes().activeScene().createObject("o");
        old = tween::scale(o->transform(), 2.f, 1.f);
        EXPECT_TRUE(old.isRunning());
    }
    EXPECT_FALSE(old.isRunning());  // no engine at all
    old.kill();
    Engine second;
    Object* o = second.scenes().activeScene().createObject("o");
    // The first tween of its engine, just as old was of the earlier one, so a handle that knew
    // only a place in the manager's list could mistake one for the other.
    TweenHandle fresh = tween::scale(o->transform(), 2.f, 1.f);
    EXPECT_FALSE(old.isRunning());
    old.kill();
    EXPECT_TRUE(fresh.isRunning());
}

}  // namespace
}  // namespace engine
