// Transitions, nested entries and tick forwarding of the state machines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/i_fixed_update_state.h"
#include "game/core/i_late_update_state.h"
#include "game/core/i_update_state.h"
#include "game/core/update_state_machine.h"

namespace game {
namespace {

using Log = std::vector<std::string>;

// The virtual base lets this class share a single IExitableState with state interfaces that also
// derive from it virtually, so one Exit serves the whole concrete state and converting to that
// base is not ambiguous.
class LoggingState : public virtual IExitableState {
public:
    LoggingState(std::string name, Log& log) : _name(std::move(name)), _log(log) {}
    void Exit() override { Write("Exit"); }

protected:
    void Write(const std::string& what) { _log.push_back(_name + "." + what); }

private:
    std::string _name;
    // Held by reference, so the log has to outlive the states that write to it.
    Log& _log;
};

// Takes frame ticks; on request it moves on to Plain during its Update.
class Walking : public LoggingState, public IState, public IUpdateState {
public:
    Walking(Log& log, IStateMachine& machine) : LoggingState("Walking", log), _machine(machine) {}
    void Enter() override { Write("Enter"); }
    void Update() override;
    bool leaveOnUpdate = false;

private:
    IStateMachine& _machine;
};

// Entered with or without a point; takes physics and late ticks.
class Moving : public LoggingState,
               public IState,
               public IPayloadState<int>,
               public IFixedUpdateState,
               public ILateUpdateState {
public:
    explicit Moving(Log& log) : LoggingState("Moving", log) {}
    void Enter() override { Write("Enter"); }
    // Writes the payload into the log, so the tests can tell which of the two Enter overloads ran
    // and with what value.
    void Enter(int point) override { Write("Enter(" + std::to_string(point) + ")"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void LateUpdate() override { Write("LateUpdate"); }
};

// Takes no ticks.
class Plain : public LoggingState, public IState {
public:
    explicit Plain(Log& log) : LoggingState("Plain", log) {}
    void Enter() override { Write("Enter"); }
};

// Defined down here because Enter<Plain>() needs Plain to be declared. The write comes before the
// transition, so the log shows the tick ahead of the Exit it causes.
void Walking::Update() {
    Write("Update");
    if (leaveOnUpdate) _machine.Enter<Plain>();
}

// Moves straight on to Moving from inside its own Enter.
class Bootstrap : public LoggingState, public IState {
public:
    Bootstrap(Log& log, IStateMachine& machine) : LoggingState("Bootstrap", log), _machine(machine) {}
    // The two writes bracket the nested transition, so the log shows whether this state's Exit
    // came before or after its own Enter returned.
    void Enter() override {
        Write("Enter begins");
        _machine.Enter<Moving>(7);
        Write("Enter ends");
    }

private:
    IStateMachine& _machine;
};

class TestMachine : public UpdateStateMachine {
public:
    explicit TestMachine(Log& log) {
        // The machine owns its states, and AddState returns a reference to the stored object. The
        // raw pointer kept here is valid only as long as that Walking is not replaced.
        walking = &AddState(std::make_unique<Walking>(log, *this));
        AddState(std::make_unique<Moving>(log));
        AddState(std::make_unique<Plain>(log));
        AddState(std::make_unique<Bootstrap>(log, *this));
    }
    // Adds a second Plain that writes to another log, so a test can tell from the logs which of
    // the two objects is entered.
    void ReplacePlain(Log& log) { AddState(std::make_unique<Plain>(log)); }
    Walking* walking = nullptr;
};

class StateMachineTest : public ::testing::Test {
protected:
    // Declared before the machine so that it is built first and destroyed last, as the states keep
    // a reference to it.
    Log log;
    TestMachine machine{log};
};

TEST_F(StateMachineTest, EnteringFromInsideEnterExitsTheOuterStateBeforeItsEnterReturns) {
    machine.Enter<Bootstrap>();
    EXPECT_EQ(log, (Log{"Bootstrap.Enter begins", "Bootstrap.Exit", "Moving.Enter(7)", "Bootstrap.Enter ends"}));
    // When the outer Enter returns, the machine must not put Bootstrap back as the active state.
    EXPECT_NE(dynamic_cast<Moving*>(machine.GetActiveState()), nullptr);
}

TEST_F(StateMachineTest, TransitionsExitTheOldStateThenEnterTheSameLongLivedObject) {
    EXPECT_EQ(machine.GetActiveState(), nullptr);
    machine.Enter<Walking>();
    IExitableState* first = machine.GetActiveState();
    // Entering the state that is already active is a full transition: it exits and enters again
    // and is not skipped. The two Moving entries below show the same across its overloads.
    machine.Enter<Walking>();
    machine.Enter<Moving>(3);
    machine.Enter<Moving>();
    machine.Enter<Walking>();
    EXPECT_EQ(log, (Log{"Walking.Enter", "Walking.Exit", "Walking.Enter", "Walking.Exit", "Moving.Enter(3)",
                        "Moving.Exit", "Moving.Enter", "Moving.Exit", "Walking.Enter"}));
    // Walking was left and entered again since `first` was taken, so the same address shows that
    // states are kept and not created anew for each entry.
    EXPECT_EQ(machine.GetActiveState(), first);
    EXPECT_EQ(machine.GetActiveState(), static_cast<IExitableState*>(machine.walking));
}

TEST_F(StateMachineTest, TicksReachOnlyAnActiveStateThatTakesThem) {
    // With no state entered yet, all three ticks must pass without effect.
    machine.UpdateState();
    machine.FixedUpdateState();
    machine.LateUpdateState();
    // Plain implements none of the tick interfaces, so the three ticks after it leave nothing in
    // the log. Moving then answers two of them and Walking only the frame tick.
    machine.Enter<Plain>();
    machine.UpdateState();
    machine.FixedUpdateState();
    machine.LateUpdateState();
    machine.Enter<Moving>();
    machine.UpdateState();
    machine.FixedUpdateState();
    machine.LateUpdateState();
    machine.Enter<Walking>();
    machine.UpdateState();
    machine.FixedUpdateState();
    machine.LateUpdateState();
    EXPECT_EQ(log, (Log{"Plain.Enter", "Plain.Exit", "Moving.Enter", "Moving.FixedUpdate", "Moving.LateUpdate",
                        "Moving.Exit", "Walking.Enter", "Walking.Update"}));
}

TEST_F(StateMachineTest, TransitionDuringATickAppliesFromTheNextTick) {
    machine.Enter<Walking>();
    machine.walking->leaveOnUpdate = true;
    // The first tick moves on to Plain. The second reaches Plain, which takes no ticks, so
    // Walking.Update appears only once and Plain gets no tick out of the first.
    machine.UpdateState();
    machine.UpdateState();
    EXPECT_EQ(log, (Log{"Walking.Enter", "Walking.Update", "Walking.Exit", "Plain.Enter"}));
}

TEST_F(StateMachineTest, DisposeExitsTheActiveStateEachTimeAndKeepsIt) {
    // Disposing before any state was entered does nothing. Once one is active, each call exits it
    // again, because the active state is not cleared.
    machine.Dispose();
    EXPECT_TRUE(log.empty());
    machine.Enter<Walking>();
    machine.Dispose();
    machine.Dispose();
    EXPECT_EQ(log, (Log{"Walking.Enter", "Walking.Exit", "Walking.Exit"}));
    EXPECT_EQ(machine.GetActiveState(), static_cast<IExitableState*>(machine.walking));
}

TEST_F(StateMachineTest, AddingAStateOfAStoredClassReplacesIt) {
    Log other;
    machine.ReplacePlain(other);
    machine.Enter<Plain>();
    // The first Plain was never active, so replacing it writes no Exit, and entering by class
    // finds only the new object.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(other, (Log{"Plain.Enter"}));
}

// An owner ticking through the mirror must reach what the machine's own
// ticks reach, after every kind of transition.
TEST_F(StateMachineTest, AMirrorHoldsTheActiveStatesFrameTicksAfterEveryTransition) {
    UpdateStateMachine::FrameTickTargets mirror;
    // The expected targets come from casting the active state, so a state without a tick interface
    // demands a null pointer in the mirror.
    auto expectMirrored = [&](const std::string& after) {
        IExitableState* active = machine.GetActiveState();
        EXPECT_EQ(mirror.update, dynamic_cast<IUpdateState*>(active)) << after;
        EXPECT_EQ(mirror.lateUpdate, dynamic_cast<ILateUpdateState*>(active)) << after;
    };
    machine.Enter<Walking>();
    // Walking was entered before the mirror was attached, so attaching has to fill it at once and
    // not wait for the next transition.
    machine.MirrorFrameTickTargetsTo(&mirror);
    expectMirrored("mirroring a machine already in a state");
    // Bootstrap takes no frame ticks but ends up in Moving, which takes late ones. If the outer
    // entry updated the mirror after the nested one, it would wipe out Moving's target.
    machine.Enter<Bootstrap>();
    expectMirrored("an entry that moves on from inside its Enter");
    machine.Enter<Plain>();
    expectMirrored("entering a state without frame ticks");
    machine.Enter<Walking>();
    machine.walking->leaveOnUpdate = true;
    // The call goes through the mirror's own pointer while the transition it sets off rewrites
    // that pointer. Afterwards both targets are null, as Plain takes no ticks.
    mirror.update->Update();
    expectMirrored("a transition made during a tick through the mirror");
    EXPECT_EQ(log.back(), "Plain.Enter");

    machine.MirrorFrameTickTargetsTo(nullptr);
    // Both targets were already null under Plain. Moving would set lateUpdate if the machine still
    // wrote to the mirror, while the machine's own tick must go on reaching Moving.
    machine.Enter<Moving>();
    EXPECT_EQ(mirror.lateUpdate, nullptr) << "a mirror taken back is left as it was";
    machine.LateUpdateState();
    EXPECT_EQ(log.back(), "Moving.LateUpdate");
}

class EmptyMachine : public UpdateStateMachine {};

TEST(StateMachineDeathTest, EnteringAStateTheMachineDoesNotHaveNamesIt) {
    EmptyMachine machine;
    // The wildcard takes up the unnamed namespace that stands between game and Plain in the
    // printed type name.
    EXPECT_DEATH(machine.Enter<Plain>(), "Enter<game::.*Plain> on a machine that has no such state");
}

}  // namespace
}  // namespace game
