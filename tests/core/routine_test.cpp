// Timed routines: when steps run, what each wait waits for, nesting, stopping,
// and the end of routines whose owner goes away.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"

namespace engine {
namespace {

// Runs `onUpdate` in its update(), once per frame, so routines can be started
// from inside a frame.
struct Host : Component {
    ENGINE_REFLECTED(Host)
public:
    static void describe(Fields<Host>&) {}
    std::function<void()> onUpdate;
    void update() override {
        // An empty std::function throws when called, and a host may have no callback.
        if (onUpdate) onUpdate();
    }
};
ENGINE_REGISTER(Host)

class RoutineTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the engine, declared ahead of host, exists when
    // this initialiser uses it.
    RoutineTest() : host(engine.scenes().activeScene().createObject("host")->addComponent<Host>()) {}
    RoutineScheduler& routines() { return engine.routines(); }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
    Engine engine;
    Host* host;
    std::vector<std::string> log;
};

// makeWait is taken by value and so lives in the coroutine with it, while log is a reference and
// must outlive the steps that write to it. The wait is only made when the first step reaches it.
Routine stepper(std::vector<std::string>& log, std::function<wait::Awaiter()> makeWait) {
    log.push_back("first");
    co_await makeWait();
    log.push_back("second");
}

TEST_F(RoutineTest, FirstStepRunsAtOnceAndAFrameWaitResumesInTheNextFrame) {
    RoutineHandle h = host->startRoutine(stepper(log, [] { return wait::nextFrame(); }));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_TRUE(h.isRunning());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AWaitBegunInAFrameIsFirstLookedAtInTheNextFrame) {
    // Started in update(), before this frame's routine phase.
    bool started = false;
    host->onUpdate = [&] {
        // update() calls this in both frames, and a second routine would add another first to the
        // log.
        if (started) return;
        started = true;
        host->startRoutine(stepper(log, [] { return wait::nextFrame(); }));
    };
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RoutineTest, TimedWaitsCountGameOrRealTimeFromTheNextFrame) {
    struct Case {
        const char* name;
        std::function<wait::Awaiter()> wait;
        float timeScale;
        int framesBeforeResume;  // frames of 0.1 s that pass without resuming
    };
    // 0.22 lies between whole frames, so rounding cannot tip a count. At scale 1 a frame adds 0.1:
    // 0.2 after two is too little and the third resumes. At scale 0.5 it adds 0.05: that makes 0.2
    // after four, so the fifth resumes. Real time adds 0.1 whatever the scale, and a zero wait
    // ends in the next frame.
    const Case cases[] = {
        {"game seconds", [] { return wait::seconds(0.22f); }, 1.f, 2},
        {"game seconds at half speed", [] { return wait::seconds(0.22f); }, 0.5f, 4},
        {"real seconds at half speed", [] { return wait::realSeconds(0.22f); }, 0.5f, 2},
        {"real seconds at scale 0", [] { return wait::realSeconds(0.22f); }, 0.f, 2},
        {"zero seconds", [] { return wait::seconds(0.f); }, 1.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        engine.time().setTimeScale(c.timeScale);
        routines().start(nullptr, stepper(log, c.wait));
        frames(c.framesBeforeResume);
        EXPECT_EQ(log.size(), 1u);
        frames(1);
        EXPECT_EQ(log.size(), 2u);
    }
}

TEST_F(RoutineTest, GameTimeWaitsStallAtTimeScaleZero) {
    engine.time().setTimeScale(0.f);
    RoutineHandle h = routines().start(nullptr, stepper(log, [] { return wait::seconds(0.1f); }));
    // Fifty frames are 5 s of real time but add no game time.
    frames(50);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(h.isRunning());
    engine.time().setTimeScale(1.f);
    // One frame adds 0.1 s, and reaching the duration exactly is enough.
    frames(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, ConditionWaitResumesInTheFirstFrameItHolds) {
    bool open = false;
    int checks = 0;
    routines().start(nullptr, stepper(log, [&] {
                         return wait::until([&] {
                             ++checks;
                             return open;
                         });
                     }));
    EXPECT_EQ(checks, 0);  // not looked at before the next frame
    frames(3);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(log.size(), 1u);
    open = true;
    frames(1);
    EXPECT_EQ(log.size(), 2u);
}

Routine child(std::vector<std::string>& log, bool waits) {
    log.push_back("child first");
    if (waits) co_await wait::nextFrame();
    log.push_back("child done");
}

Routine parent(std::vector<std::string>& log, bool childWaits) {
    log.push_back("parent first");
    // Awaiting the child runs its first step at once, inside the parent's step, and holds the
    // parent until the child ends.
    co_await child(log, childWaits);
    log.push_back("parent after child");
    co_await wait::nextFrame();
    log.push_back("parent done");
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParent) {
    routines().start(nullptr, parent(log, true));
    EXPECT_EQ(log, (std::vector<std::string>{"parent first", "child first"}));
    frames(1);  // the child ends and the parent goes on in the same frame
    EXPECT_EQ(log.back(), "parent after child");
    frames(1);
    EXPECT_EQ(log.back(), "parent done");

    log.clear();
    routines().start(nullptr, parent(log, false));  // a child that never waits
    // Without a wait in the child it all happens inside start(), up to the parent's own frame
    // wait.
    EXPECT_EQ(log, (std::vector<std::string>{"parent first", "child first", "child done", "parent after child"}));
}

// self is a reference because the handle does not exist yet when the routine is started: start()
// runs the first step and returns only then. By the next frame, when the handle is read, the
// caller has assigned it.
Routine stopsItself(std::vector<std::string>& log, RoutineScheduler& scheduler, RoutineHandle& self) {
    log.push_back("first");
    co_await wait::nextFrame();
    // stop() does not cut off the step that is running; the step goes on to the next co_await and
    // is not resumed from there.
    scheduler.stop(self);
    log.push_back("stopped");
    co_await wait::nextFrame();
    log.push_back("never");
}

TEST_F(RoutineTest, ARoutineStoppedFromItsOwnStepNeverResumes) {
    RoutineHandle self;
    self = routines().start(nullptr, stopsItself(log, routines(), self));
    frames(1);
    EXPECT_FALSE(self.isRunning());
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "stopped"}));
    EXPECT_EQ(routines().runningCount(), 0u);
}

Routine stopsOther(RoutineScheduler& scheduler, RoutineHandle& other) {
    co_await wait::nextFrame();
    // The caller assigns the victim's handle after this routine has started, but before the frame
    // that reads it here.
    scheduler.stop(other);
}

TEST_F(RoutineTest, StoppingAnotherRoutineInTheSameTickKeepsItFromResuming) {
    RoutineHandle victim;
    // The stopper comes first in the list, so the victim is stopped before its turn.
    routines().start(nullptr, stopsOther(routines(), victim));
    victim = routines().start(nullptr, stepper(log, [] { return wait::nextFrame(); }));
    frames(2);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_FALSE(victim.isRunning());
}

Routine starter(std::vector<std::string>& log, RoutineScheduler& scheduler) {
    co_await wait::nextFrame();
    log.push_back("outer");
    // This runs stepper's first step before returning, while the scheduler is in the middle of its
    // tick.
    scheduler.start(nullptr, stepper(log, [] { return wait::nextFrame(); }));
    log.push_back("outer after start");
}

TEST_F(RoutineTest, ARoutineStartedInsideAnotherStepRunsItsFirstStepAtOnce) {
    routines().start(nullptr, starter(log, routines()));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "first", "outer after start"}));
    frames(1);
    // The inner wait began in the previous frame's tick, so it was not looked at before this one.
    EXPECT_EQ(log.back(), "second");
}

TEST_F(RoutineTest, AnOwnerThatGoesAwayMidWaitEndsTheRoutineWithoutResuming) {
    struct Case {
        const char* name;
        std::function<void(Host&)> action;
    };
    const Case cases[] = {
        {"disabled", [](Host& h) { h.setEnabled(false); }},
        {"object deactivated", [](Host& h) { h.object().setActive(false); }},
        {"parent deactivated", [](Host& h) { h.object().parent()->setActive(false); }},
        {"destroyed", [](Host& h) { Engine::current().destroy(&h.object()); }},
        {"component destroyed", [](Host& h) { Engine::current().destroy(&h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Object* root = engine.scenes().activeScene().createObject("root");
        Host* owner = root->createChild("owner")->addComponent<Host>();
        // After one frame 0.1 of the 0.15 s have passed, so the second would resume the routine if
        // its owner were still active.
        RoutineHandle h = owner->startRoutine(stepper(log, [] { return wait::seconds(0.15f); }));
        frames(1);
        c.action(*owner);
        // No frame has run since the action: the routine ends with the call itself.
        EXPECT_FALSE(h.isRunning());
        frames(3);
        EXPECT_EQ(log, std::vector<std::string>{"first"});
        engine.destroy(root);
    }
}

TEST_F(RoutineTest, AnOwnerDestroyedByAnotherRoutineInTheSameTickStopsItsRoutines) {
    Object* doomed = engine.scenes().activeScene().createObject("doomed");
    Host* owner = doomed->addComponent<Host>();
    // The target is a parameter, so it is copied into the coroutine; a capture would stay in the
    // lambda object.
    auto killer = [](Object* target) -> Routine {
        co_await wait::nextFrame();
        target->setActive(false);
    };
    // Started first, so its turn comes before the owner's routine, whose wait would end in the
    // same tick.
    routines().start(nullptr, killer(doomed));
    owner->startRoutine(stepper(log, [] { return wait::nextFrame(); }));
    frames(2);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(RoutineTest, OwnerlessRoutinesOutliveObjectsAndStopAllEndsThem) {
    RoutineHandle h = routines().start(nullptr, stepper(log, [] { return wait::seconds(10.f); }));
    engine.destroy(&host->object());
    frames(2);
    // Only 0.2 of the 10 s have passed, so the wait cannot have ended by itself.
    EXPECT_TRUE(h.isRunning());
    routines().stopAll();
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(routines().runningCount(), 0u);
}

}  // namespace
}  // namespace engine
