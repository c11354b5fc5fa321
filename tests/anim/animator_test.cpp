// The animator: transitions on each kind of condition, any-state and exit
// time, layer weights, cross-fades, clip events, real-time playback and
// content faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/anim/controller_graph.h"

namespace engine {
namespace {

// Makes a clip with a single curve. Tests that leave `length` at 0 count on the clip lasting as
// long as its keys: a curve ending at 1 s comes round each second when it loops.
std::shared_ptr<AnimationClip> clipOf(const std::string& path, AnimatedProperty property, AnimationCurve curve,
                                      bool loop = true, float length = 0) {
    auto clip = std::make_shared<AnimationClip>();
    clip->curves.push_back({path, property, std::move(curve)});
    clip->loop = loop;
    clip->length = length;
    return clip;
}

std::shared_ptr<AnimationClip> holdX(float x) {
    return clipOf("Body", AnimatedProperty::PositionX, AnimationCurve::constant(x));
}

// One layer walking the body along x at a unit a second: its x tells the
// time it was last posed at.
std::shared_ptr<AnimatorController> walkAlongX() {
    // The clip is 10 s long and ends at x = 10, so one 0.05 s frame gives x = 0.05 and a
    // normalized time of 0.005. The crowd tests use the first to see when a body was posed and the
    // second to see whether its clock ran.
    auto controller = std::make_shared<AnimatorController>();
    controller->layers = {
        {"Base",
         1,
         "",
         {{"Walk", clipOf("Body", AnimatedProperty::PositionX, AnimationCurve::linear(0, 0, 10, 10), true, 10), 1}},
         {}}};
    return controller;
}

// Whatever isn't passed keeps its default. Callers set blend time, exit time or the any-state flag
// on the returned value, and pass an empty `from` for any-state transitions.
AnimatorTransition transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions = {}) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    return t;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Without this module no animator would advance in runFrame. The engine member is already
    // built when the constructor body runs.
    AnimatorTest() { engine.addModule(std::make_unique<AnimatorSystem>()); }

    // A unit: root "Unit" with "Body" and "Body/Arm", animator on the root.
    Animator* spawn(std::shared_ptr<AnimatorController> controller) {
        // The children exist before the controller is set, so the curve paths "Body" and
        // "Body/Arm" have something to resolve to.
        Object* root = engine.scenes().activeScene().createObject("Unit");
        root->createChild("Body")->createChild("Arm");
        auto* animator = root->addComponent<Animator>();
        animator->setController(std::move(controller));
        return animator;
    }
    // Dereferences the lookup unchecked, so it is meant for objects built with a "Body" child, as
    // spawn does.
    static Object& body(Animator* a) { return *a->object().findChild("Body"); }
    static float bodyX(Animator* a) { return body(a).transform().localPosition().x; }
    void run(float seconds, float step = 0.05f) {
        // The small margin absorbs the rounding of summed steps: run(0.1f) makes two frames of
        // 0.05 s, not a third when t lands just under 0.1. A duration shorter than a step still
        // runs one whole frame.
        for (float t = 0; t < seconds - 1e-4f; t += step) engine.runFrame(step);
    }

    Engine engine;
};

TEST_F(AnimatorTest, TransitionsFireOnEachKindOfCondition) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Go", AnimatorParameterType::Trigger, 0},
                              {"IsMoving", AnimatorParameterType::Bool, 0},
                              {"UnitType", AnimatorParameterType::Int, 0},
                              {"Blend", AnimatorParameterType::Float, 0}};
    // One row of the table: the condition under test, how the parameter is set, and whether the
    // transition must follow.
    struct Case {
        const char* name;
        AnimatorCondition condition;
        std::function<void(Animator&)> set;
        bool fires;
    };
    const auto go = Animator::paramId("Go"), moving = Animator::paramId("IsMoving"),
               type = Animator::paramId("UnitType"), blend = Animator::paramId("Blend");
    // Most modes are met with both a passing and a failing value. "int greater" sets exactly the
    // threshold, 2 against 2, so it fails if the comparison isn't strict.
    const std::vector<Case> cases = {
        {"trigger set", {"Go", ConditionMode::If, 0}, [&](Animator& a) { a.setTrigger(go); }, true},
        {"trigger unset", {"Go", ConditionMode::If, 0}, [](Animator&) {}, false},
        {"bool true", {"IsMoving", ConditionMode::If, 0}, [&](Animator& a) { a.setBool(moving, true); }, true},
        {"bool false wanted",
         {"IsMoving", ConditionMode::IfNot, 0},
         [&](Animator& a) { a.setBool(moving, true); },
         false},
        {"int equals", {"UnitType", ConditionMode::Equals, 2}, [&](Animator& a) { a.setInteger(type, 2); }, true},
        {"int equals other",
         {"UnitType", ConditionMode::Equals, 2},
         [&](Animator& a) { a.setInteger(type, 3); },
         false},
        {"int not equal", {"UnitType", ConditionMode::NotEqual, 2}, [&](Animator& a) { a.setInteger(type, 3); }, true},
        {"int greater", {"UnitType", ConditionMode::Greater, 2}, [&](Animator& a) { a.setInteger(type, 2); }, false},
        {"float greater",
         {"Blend", ConditionMode::Greater, 0.5f},
         [&](Animator& a) { a.setFloat(blend, 0.75f); },
         true},
        {"float less", {"Blend", ConditionMode::Less, 0.5f}, [&](Animator& a) { a.setFloat(blend, 0.75f); }, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own controller, so its layer can carry a different condition while
        // the parameter list is shared by copy.
        auto copy = std::make_shared<AnimatorController>(*controller);
        copy->layers = {{"Base",
                         1,
                         "Idle",
                         {{"Idle", holdX(0), 1}, {"Target", holdX(1), 1}},
                         {transition("Idle", "Target", {c.condition})}}};
        Animator* a = spawn(copy);
        c.set(*a);
        // One frame has to do for both checks: the transition has no blend time set, so the frame
        // that fires it also poses the body from Target, giving x = 1 instead of Idle's 0.
        engine.runFrame(0.02f);
        EXPECT_EQ(a->isInState("Target"), c.fires) << c.name;
        EXPECT_FLOAT_EQ(bodyX(a), c.fires ? 1.f : 0.f) << c.name;
    }
}

TEST_F(AnimatorTest, AnyStateTriggersConsumeTheTriggerAndExitTimeReturns) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"ShootTrigger", AnimatorParameterType::Trigger, 0}};
    // The empty `from` goes with the anyState flag: the shot can start from Idle as well as from
    // Shoot itself.
    AnimatorTransition shoot = transition("", "Shoot", {{"ShootTrigger", ConditionMode::If, 0}});
    shoot.anyState = true;
    shoot.toSelf = true;  // every shot restarts the recoil
    AnimatorTransition back = transition("Shoot", "Idle");
    // Exit time counts in clip lengths, so 1 is the end of the half-second Shoot clip. With no
    // conditions, the time alone sends the layer back to Idle.
    back.hasExitTime = true;
    back.exitTime = 1;
    controller->layers = {
        {"Base",
         1,
         "",
         {{"Idle", holdX(0), 1},
          {"Shoot", clipOf("Body", AnimatedProperty::PositionX, AnimationCurve::linear(0, 1, 0.5f, 2), false), 1}},
         {shoot, back}}};
    Animator* a = spawn(controller);
    const auto trigger = Animator::paramId("ShootTrigger");
    a->setTrigger(trigger);
    run(0.05f);
    EXPECT_TRUE(a->isInState("Shoot"));
    EXPECT_FALSE(a->getBool(trigger)) << "a fired transition consumes its trigger";
    // Takes the shot to about 0.3 s of its 0.5 s, still short of the exit time, so the next
    // trigger arrives while Shoot is playing.
    run(0.3f);
    a->setTrigger(trigger);
    run(0.05f);
    // A restarted clip is at most one frame in, 0.05 / 0.5 = 0.1. Had it played on, it would be at
    // about 0.7.
    EXPECT_LT(a->normalizedTime(), 0.2f) << "the shot restarted";
    // Longer than the whole clip, so the exit time is passed wherever within its first frame the
    // restart fell.
    run(0.7f);
    EXPECT_TRUE(a->isInState("Idle"));
    run(0.5f);  // frames in which nothing could fire
    a->setTrigger(trigger);
    run(0.05f);
    EXPECT_TRUE(a->isInState("Shoot")) << "a parameter set after quiet frames is seen";
}

TEST_F(AnimatorTest, LayerWeightsBlendOverTheLayersBelow) {
    auto controller = std::make_shared<AnimatorController>();
    // Both layers animate the same channel, so the body's x shows directly how the upper one is
    // mixed in. No default state is named and no transition exists, so each layer stays in its
    // first state.
    controller->layers = {{"Base", 1, "", {{"Walk", holdX(1), 1}}, {}},
                          {"Aim", 0.5f, "", {{"Aim", holdX(3), 1}, {"Empty", nullptr, 1}}, {}}};
    Animator* a = spawn(controller);
    run(0.05f);
    // Half weight moves the base value halfway to the upper one: 1 + (3 - 1) * 0.5 = 2.
    EXPECT_FLOAT_EQ(bodyX(a), 2.f);
    a->setLayerWeight(a->layerIndex("Aim"), 1.f);
    run(0.05f);
    EXPECT_FLOAT_EQ(bodyX(a), 3.f);
    // Index 1 is the Aim layer again, counting from the base at 0. At weight 0 it must leave the
    // base value of 1 untouched, though its state still plays.
    a->setLayerWeight(1, 0.f);
    run(0.05f);
    EXPECT_FLOAT_EQ(bodyX(a), 1.f);
}

TEST_F(AnimatorTest, APropertyNoStateAnimatesBelongsToWhoeverElseMovesIt) {
    // A camera rig: idle animates nothing, the cutscene moves it.
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Go", AnimatorParameterType::Trigger, 0}};
    // Idle has a clip without curves, but the controller as a whole does animate x through
    // Cutscene. That is the case at stake: the channel is known to the animator while the current
    // state doesn't drive it.
    controller->layers = {{"Base",
                           1,
                           "",
                           {{"Idle", std::make_shared<AnimationClip>(), 1}, {"Cutscene", holdX(5), 1}},
                           {transition("Idle", "Cutscene", {{"Go", ConditionMode::If, 0}})}}};
    Animator* a = spawn(controller);
    run(0.1f);
    // Moved by hand after the animator has already run, so the frames that follow would overwrite
    // the 2 if Idle wrote x at all.
    body(a).transform().setLocalPosition({2.f, 0.f, 0.f});
    run(0.1f);
    EXPECT_FLOAT_EQ(bodyX(a), 2.f) << "the idle state leaves the position alone";
    a->setTrigger(Animator::paramId("Go"));
    run(0.1f);
    // Once Cutscene is entered the animator owns the channel again and replaces the value set by
    // hand.
    EXPECT_FLOAT_EQ(bodyX(a), 5.f);
}

TEST_F(AnimatorTest, AChannelAStateStopsAnimatingReturnsToRestOnce) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Stop", AnimatorParameterType::Trigger, 0}};
    // Walk drives x and Still drives nothing, so the transition ends the animator's hold on a
    // channel it has been writing.
    controller->layers = {{"Base",
                           1,
                           "",
                           {{"Walk", holdX(3), 1}, {"Still", std::make_shared<AnimationClip>(), 1}},
                           {transition("Walk", "Still", {{"Stop", ConditionMode::If, 0}})}}};
    Animator* a = spawn(controller);
    run(0.1f);
    EXPECT_FLOAT_EQ(bodyX(a), 3.f);
    a->setTrigger(Animator::paramId("Stop"));
    run(0.1f);
    // The rest value is the body's position from before it was animated, 0 here. Without this one
    // write the body would stay at Walk's 3.
    EXPECT_FLOAT_EQ(bodyX(a), 0.f) << "back to the rest pose";
    // The reset has already happened, so a later write from outside must survive. An animator that
    // kept writing the rest value would pull the 7 back to 0.
    body(a).transform().setLocalPosition({7.f, 0.f, 0.f});
    run(0.1f);
    EXPECT_FLOAT_EQ(bodyX(a), 7.f) << "and from then on left alone";
}

TEST_F(AnimatorTest, CrossFadesOverTheBlendTime) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"IsMoving", AnimatorParameterType::Bool, 0}};
    AnimatorTransition t = transition("Idle", "Run", {{"IsMoving", ConditionMode::If, 0}});
    // The fade lasts one second while x goes from 0 to 10, so x rises by about 0.5 in each 0.05 s
    // frame.
    t.blendTime = 1.f;
    controller->layers = {{"Base", 1, "", {{"Idle", holdX(0), 1}, {"Run", holdX(10), 1}}, {t}}};
    Animator* a = spawn(controller);
    a->setBool(Animator::paramId("IsMoving"), true);
    run(0.1f);  // the transition starts
    run(0.5f);
    EXPECT_TRUE(a->isInTransition());
    // About half the fade has gone by. The tolerance of 0.6 allows for a frame more or less,
    // depending on whether the starting frame counts.
    EXPECT_NEAR(bodyX(a), 5.f, 0.6f);
    // Brings the total to 1.2 s, past the end of the fade even when it starts a frame late. From
    // there x must be exactly Run's value.
    run(0.6f);
    EXPECT_FALSE(a->isInTransition());
    EXPECT_TRUE(a->isInState("Run"));
    EXPECT_FLOAT_EQ(bodyX(a), 10.f);
}

TEST_F(AnimatorTest, ClipEventsFireOncePerPassInLoopingAndOneShotClips) {
    for (bool loop : {true, false}) {
        auto clip = clipOf("Body", AnimatedProperty::PositionX, AnimationCurve::linear(0, 0, 1, 1), loop);
        // One event sits at the very start of the clip, which is crossed on the first frame and
        // again at each wrap, and one in the middle.
        clip->events = {{0.f, "Start"}, {0.5f, "Step"}};
        auto controller = std::make_shared<AnimatorController>();
        controller->layers = {{"Base", 1, "", {{"Walk", clip, 1}}, {}}};
        Animator* a = spawn(controller);
        int starts = 0, steps = 0;
        // Subscribed before the first frame runs, or the Start event at time 0 would go uncounted.
        a->clipEvent("Start").subscribe([&] { ++starts; });
        a->clipEvent("Step").subscribe([&] { ++steps; });
        // The looping clip is one second long and passes each event three times, the one-shot clip
        // once. Running a frame beyond 2.5 s keeps rounding in the summed steps from leaving the
        // last Step just out of reach.
        run(2.6f, 0.1f);  // passes 0, 0.5, 1, 1.5, 2, 2.5
        EXPECT_EQ(starts, loop ? 3 : 1) << "loop " << loop;
        EXPECT_EQ(steps, loop ? 3 : 1) << "loop " << loop;
        engine.destroy(&a->object());  // its handlers count into this iteration's locals
    }
}

TEST_F(AnimatorTest, RealTimeAnimatorsPlayWhileGameTimeIsStopped) {
    auto controller = std::make_shared<AnimatorController>();
    controller->layers = {
        {"Base",
         1,
         "",
         {{"Roar", clipOf("Body", AnimatedProperty::PositionX, AnimationCurve::linear(0, 0, 1, 1), false), 1}},
         {}}};
    // Both animators share one controller and differ only in the real-time flag, so a difference
    // in x can come from nothing but the clock they follow.
    Animator* cutscene = spawn(controller);
    cutscene->setRealTime(true);
    Animator* soldier = spawn(controller);
    // Stopped before any frame has run, so the soldier's clock must still stand at zero afterwards
    // and its x is compared exactly. The cutscene's x comes from ten added steps and needs a
    // tolerance.
    engine.time().setTimeScale(0.f);
    run(0.5f);
    EXPECT_NEAR(bodyX(cutscene), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(bodyX(soldier), 0.f);
}

TEST_F(AnimatorTest, AnimatesRotationScaleAndActivationOfNestedChildren) {
    auto clip = std::make_shared<AnimationClip>();
    // Covers a path two levels deep and a switch driven by a curve: Active falls from 1 to 0 over
    // the clip's one second.
    clip->curves = {{"Body/Arm", AnimatedProperty::RotationX, AnimationCurve::constant(-45.f)},
                    {"Body/Arm", AnimatedProperty::ScaleY, AnimationCurve::constant(2.f)},
                    {"Body", AnimatedProperty::Active, AnimationCurve::linear(0, 1, 1, 0)}};
    clip->length = 1.f;
    auto controller = std::make_shared<AnimatorController>();
    controller->layers = {{"Base", 1, "", {{"Crumble", clip, 1}}, {}}};
    Animator* a = spawn(controller);
    run(0.1f);
    const Transform& arm = a->object().findChild("Body/Arm")->transform();
    EXPECT_NEAR(arm.localEulerAngles().x, -45.f, 1e-3f);
    EXPECT_FLOAT_EQ(arm.localScale().y, 2.f);
    EXPECT_FLOAT_EQ(arm.localScale().x, 1.f) << "unanimated components keep their value";
    // At 0.1 s the Active curve is at about 0.9, which counts as on. After 0.6 s more it is near
    // 0.3, which must count as off.
    EXPECT_TRUE(body(a).activeSelf());
    run(0.6f);
    EXPECT_FALSE(body(a).activeSelf());
}

// An animated part's orientation is what setLocalEulerAngles would store, to
// the bit, as some of its axes move and others keep their angle or their
// rest value; its position and scale in the same write keep theirs.
TEST_F(AnimatorTest, TurnsAreTheOrientationsOfTheirAnglesToTheBit) {
    struct Pose {
        float x, z;
    };
    // Each step between neighbours changes something different: x alone, z alone, both, then
    // neither. The repeated last pair checks that an unchanged orientation stays right while the
    // position still moves.
    const std::vector<Pose> poses = {{-30.f, 10.f}, {45.f, 10.f}, {45.f, -0.5f}, {-170.f, 95.f}, {-170.f, 95.f}};
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Pose", AnimatorParameterType::Int, 0}};
    AnimatorLayer layer{"Base", 1, "", {}, {}};
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const std::string name = "Pose" + std::to_string(i);
        auto clip = std::make_shared<AnimationClip>();
        clip->loop = true;
        // No curve drives the Y angle, so it must keep its rest value while X and Z turn around
        // it. PositionY is the pose's index, so the position changes with every pose, even between
        // the last two.
        clip->curves = {{"Body/Arm", AnimatedProperty::RotationX, AnimationCurve::constant(poses[i].x)},
                        {"Body/Arm", AnimatedProperty::RotationZ, AnimationCurve::constant(poses[i].z)},
                        {"Body/Arm", AnimatedProperty::PositionY, AnimationCurve::constant(static_cast<float>(i))}};
        layer.states.push_back({name, clip, 1});
        // One any-state transition for each pose, so setting the number alone reaches that pose
        // from wherever the layer is.
        AnimatorTransition to = transition("", name, {{"Pose", ConditionMode::Equals, static_cast<float>(i)}});
        to.anyState = true;
        layer.transitions.push_back(to);
    }
    controller->layers = {layer};
    // Built by hand instead of through spawn because the arm's angles and scale must be in place
    // before the animator exists: they are the rest values it has to keep.
    Object* root = engine.scenes().activeScene().createObject("Unit");
    Transform& arm = root->createChild("Body")->createChild("Arm")->transform();
    arm.setLocalEulerAngles({0.f, 20.f, 0.f});
    arm.setLocalScale({1.f, 2.f, 3.f});
    // Read back instead of assuming 20, so the reference is given the very angle the transform
    // reports. A difference in the last bit would fail the comparison below.
    const float restY = arm.localEulerAngles().y;
    auto* animator = root->addComponent<Animator>();
    animator->setController(controller);
    Transform& reference = engine.scenes().activeScene().createObject("Reference")->transform();
    // Compares the raw bits because float equality takes 0 and -0 for the same, and a tolerance
    // would hide small differences in how the orientation is computed.
    const auto bits = [](const glm::quat& q) {
        return std::array{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
                          std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
    };
    for (std::size_t i = 0; i < poses.size(); ++i) {
        SCOPED_TRACE(i);
        animator->setInteger(Animator::paramId("Pose"), static_cast<int>(i));
        run(0.1f);
        // The reference gets the same three angles through the ordinary setter, so both
        // orientations should come out of the same arithmetic.
        reference.setLocalEulerAngles({poses[i].x, restY, poses[i].z});
        EXPECT_EQ(bits(arm.localRotation()), bits(reference.localRotation()));
        EXPECT_EQ(arm.localPosition(), glm::vec3(0.f, static_cast<float>(i), 0.f));
        EXPECT_EQ(arm.localScale(), glm::vec3(1.f, 2.f, 3.f));
    }
}

TEST_F(AnimatorTest, ContentFaultsDropOnlyTheFaultyPiece) {
    auto clip = std::make_shared<AnimationClip>();
    // One curve names a child that doesn't exist, the other is sound. The fault must cost only the
    // first: y still has to reach 4.
    clip->curves = {{"Missing/Child", AnimatedProperty::PositionX, AnimationCurve::constant(5.f)},
                    {"Body", AnimatedProperty::PositionY, AnimationCurve::constant(4.f)}};
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"IsOpened", AnimatorParameterType::Bool, 0}};
    // The layer names an unknown default state, and its three transitions have an unknown target,
    // an undeclared parameter and a mode that doesn't fit a Bool. Staying in Idle shows that none
    // of them is followed, so a bad condition doesn't turn into a transition without conditions.
    controller->layers = {
        {"Base",
         1,
         "Nowhere",
         {{"Idle", clip, 1}, {"Open", holdX(1), 1}},
         {transition("Idle", "Ghost"), transition("Idle", "Open", {{"NoSuchParam", ConditionMode::If, 0}}),
          transition("Idle", "Open", {{"IsOpened", ConditionMode::Greater, 0}})}}};
    Animator* a = spawn(controller);
    // Were the value taken, IsOpened would pass the Greater-than-0 test of the last transition and
    // could open the way to Open.
    a->setFloat(Animator::paramId("IsOpened"), 1.f);  // wrong kind: ignored
    a->setTrigger(Animator::paramId("Undeclared"));   // unknown: ignored
    run(0.1f);
    EXPECT_TRUE(a->isInState("Idle")) << "the unknown default falls back to the first state";
    EXPECT_FLOAT_EQ(body(a).transform().localPosition().y, 4.f);
    // An unresolved path must not create the object it names.
    EXPECT_EQ(a->object().findChild("Missing"), nullptr);
}

// An animator keeps a state's index in 16 bits: a layer holds as many states
// as that can index, the last of them reachable, and drops the rest.
TEST_F(AnimatorTest, ALayerHoldsAsManyStatesAsAnAnimatorCanIndex) {
    constexpr std::size_t kMax = ControllerGraph::kMaxStates;
    auto name = [](std::size_t i) { return "S" + std::to_string(i); };
    AnimatorLayer layer{"Base", 1, "", {}, {}};
    // The bound is inclusive, so this makes kMax + 1 states, S0 to S(kMax), exactly one more than
    // fits. They need no clips, as only the state's name is checked.
    for (std::size_t i = 0; i <= kMax; ++i) layer.states.push_back({name(i), nullptr, 1});
    // Two ways out of the first state: one into the state that is dropped, one into the highest
    // index that is kept, kMax - 1. Separate triggers let each be tried alone.
    layer.transitions = {transition(name(0), name(kMax), {{"Dropped", ConditionMode::If, 0}}),
                         transition(name(0), name(kMax - 1), {{"Last", ConditionMode::If, 0}})};
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Dropped", AnimatorParameterType::Trigger, 0},
                              {"Last", AnimatorParameterType::Trigger, 0}};
    controller->layers = {layer};
    Animator* a = spawn(controller);
    a->setTrigger(Animator::paramId("Dropped"));
    run(0.1f);
    EXPECT_TRUE(a->isInState(name(0))) << "no transition into a dropped state";
    a->setTrigger(Animator::paramId("Last"));
    run(0.1f);
    EXPECT_TRUE(a->isInState(name(kMax - 1)));
}

TEST_F(AnimatorTest, ReEnablingRestartsAndInstancesAnimateTheirOwnChildren) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"IsMoving", AnimatorParameterType::Bool, 0}};
    controller->layers = {{"Base",
                           1,
                           "",
                           {{"Idle", holdX(0), 1}, {"Run", holdX(7), 1}},
                           {transition("Idle", "Run", {{"IsMoving", ConditionMode::If, 0}})}}};
    Animator* a = spawn(controller);
    // Copied before any parameter is set, so both start in Idle with IsMoving off. Setting it on
    // the first must reach neither the copy's parameters nor its body.
    Object* copy = engine.instantiate(a->object());
    Animator* b = copy->getComponent<Animator>();
    a->setBool(Animator::paramId("IsMoving"), true);
    run(0.1f);
    EXPECT_FLOAT_EQ(bodyX(a), 7.f);
    EXPECT_FLOAT_EQ(bodyX(b), 0.f);
    // The checks follow with no frame in between, so switching the object off and on must itself
    // put back the first state and the parameter's default.
    a->object().setActive(false);
    a->object().setActive(true);
    EXPECT_TRUE(a->isInState("Idle"));
    EXPECT_FALSE(a->getBool(Animator::paramId("IsMoving")));
}

TEST_F(AnimatorTest, ACrowdIsPosedEveryOtherFrameWhileItsClocksRunEveryFrame) {
    const auto controller = walkAlongX();
    std::vector<Animator*> crowd;
    // Two above the crowd size, so that removing two later brings the count back to exactly
    // kCrowdSize, which is expected to be posed in full.
    for (std::size_t i = 0; i < AnimatorSystem::kCrowdSize + 2; ++i) crowd.push_back(spawn(controller));
    // Counts bodies last posed at a given time. The tolerance is far below the 0.05 that x gains
    // in a frame, so neighbouring frames can't be confused.
    auto posedAt = [&](float x) {
        return std::count_if(crowd.begin(), crowd.end(), [x](Animator* a) { return std::abs(bodyX(a) - x) < 1e-4f; });
    };
    run(0.05f);
    EXPECT_EQ(posedAt(0.05f), static_cast<long>(crowd.size() / 2)) << "half the crowd this frame";
    // The clocks are checked apart from the poses: the half whose bodies still stand at 0 must
    // have advanced by 0.05 s of the 10 s clip too.
    for (Animator* a : crowd) ASSERT_NEAR(a->normalizedTime(), 0.005f, 1e-6f) << "every clock runs";
    run(0.05f);
    EXPECT_EQ(posedAt(0.1f), static_cast<long>(crowd.size() / 2)) << "the other half the next";
    // The first half still shows the pose of the frame before, which proves that the two frames
    // posed different animators.
    EXPECT_EQ(posedAt(0.05f), static_cast<long>(crowd.size() / 2));

    // Two leave, one from the middle: no longer a crowd, every animator is
    // posed every frame, whichever slots they moved to.
    engine.destroy(&crowd[7]->object());
    engine.destroy(&crowd.back()->object());
    // The destroyed animators leave the list before posedAt reads it again.
    crowd.erase(crowd.begin() + 7);
    crowd.pop_back();
    EXPECT_EQ(AnimatorSystem::current()->animatorCount(), AnimatorSystem::kCrowdSize);
    run(0.05f);
    // Bodies last posed at 0.05 and at 0.1 both arrive at 0.15. The skipped frames cost them no
    // time, because their clocks had kept running.
    EXPECT_EQ(posedAt(0.15f), static_cast<long>(crowd.size()));
}

TEST_F(AnimatorTest, ACrowdPastThePosingBudgetIsPosedAQuarterAtATimeAndEveryAnimatorInTurn) {
    const auto controller = walkAlongX();
    std::vector<Animator*> crowd;
    // The smallest crowd that half-and-half posing can't serve: of 2 * kPosesPerFrame + 1
    // animators, the larger half is kPosesPerFrame + 1, one over the budget.
    for (std::size_t i = 0; i < 2 * AnimatorSystem::kPosesPerFrame + 1; ++i) crowd.push_back(spawn(controller));
    std::vector<int> timesPosed(crowd.size(), 0);
    // A body posed in this frame has x = 0.05 * frame and one that was skipped keeps an older x,
    // so comparing x tells who was posed. Counting from 1 keeps the unposed x of 0 from matching.
    for (int frame = 1; frame <= 4; ++frame) {
        run(0.05f);
        long posedNow = 0;
        for (std::size_t i = 0; i < crowd.size(); ++i)
            if (std::abs(bodyX(crowd[i]) - 0.05f * static_cast<float>(frame)) < 1e-4f) {
                ++timesPosed[i];
                ++posedNow;
            }
        // The upper bound is the budget itself. The lower one, a quarter rounded down, makes sure
        // the work is spread over the frames and no frame is left nearly idle.
        EXPECT_LE(posedNow, static_cast<long>(AnimatorSystem::kPosesPerFrame)) << "frame " << frame;
        EXPECT_GE(posedNow, static_cast<long>(crowd.size() / 4)) << "frame " << frame;
    }
    // Exactly once each: a 0 would be an animator that starves, a 2 one that took another's turn.
    EXPECT_EQ(std::count(timesPosed.begin(), timesPosed.end(), 1), static_cast<long>(crowd.size()))
        << "each animator posed once in four frames";
}

// Every animator's pose is worked out in the same working arrays: one
// animator's samples must never show through in another's, whatever their
// controllers, their states and the order they are posed in.
TEST_F(AnimatorTest, AnimatorsPosedInOnePassKeepToTheirOwnSamples) {
    auto runClip = std::make_shared<AnimationClip>();
    // Run drives two channels to 10 and 4 while Idle drives only the first. The arm's height is
    // therefore the channel where a neighbour's sample could slip in.
    runClip->curves = {{"Body", AnimatedProperty::PositionX, AnimationCurve::constant(10.f)},
                       {"Body/Arm", AnimatedProperty::PositionY, AnimationCurve::constant(4.f)}};
    auto twoParts = std::make_shared<AnimatorController>();
    twoParts->parameters = {{"IsMoving", AnimatorParameterType::Bool, 0}};
    AnimatorTransition start = transition("Idle", "Run", {{"IsMoving", ConditionMode::If, 0}});
    start.blendTime = 1.f;
    twoParts->layers = {{"Base", 1, "", {{"Idle", holdX(0), 1}, {"Run", runClip, 1}}, {start}}};
    auto onePart = std::make_shared<AnimatorController>();
    onePart->layers = {{"Base",
                        1,
                        "",
                        {{"Raise", clipOf("Body/Arm", AnimatedProperty::ScaleY, AnimationCurve::constant(3.f)), 1}},
                        {}}};
    auto armY = [](Animator* a) { return a->object().findChild("Body/Arm")->transform().localPosition().y; };

    Animator* small = spawn(onePart);  // sizes the arrays for fewer channels
    Animator* running = spawn(twoParts);
    Animator* fading = spawn(twoParts);
    // The second animator stays in Idle for now, so the two that share a controller are in
    // different states when they are posed together.
    running->setBool(Animator::paramId("IsMoving"), true);
    // Outlasts the one-second fade, so the running animator is fully in Run before the other
    // starts its own.
    run(1.2f);
    ASSERT_TRUE(running->isInState("Run"));
    fading->setBool(Animator::paramId("IsMoving"), true);
    run(0.5f);
    ASSERT_TRUE(fading->isInTransition());

    // Idle animates no arm: in the fade the arm goes from its rest height,
    // not from the height the running animator just sampled.
    EXPECT_GT(bodyX(fading), 2.f);
    // About half of the fade is done, so x is near 5. The wide range only confirms that it is well
    // between the two states.
    EXPECT_LT(bodyX(fading), 8.f);
    // Both channels share the fade's weight w: x = 10 * w and y = 0 + 4 * w, so y is 0.4 * x at
    // any moment of the fade. An arm starting from the running animator's 4 would break that
    // ratio.
    EXPECT_NEAR(armY(fading), 0.4f * bodyX(fading), 1e-5f);
    EXPECT_FLOAT_EQ(bodyX(running), 10.f);
    EXPECT_FLOAT_EQ(armY(running), 4.f);
    EXPECT_FLOAT_EQ(small->object().findChild("Body/Arm")->transform().localScale().y, 3.f);
    // This controller has no curve for the body's position, so a value here could only have come
    // from another animator's samples.
    EXPECT_FLOAT_EQ(bodyX(small), 0.f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Reads records the way a content loader does: every field through its codec.
class InlineReader final : public ReadContext {
public:
    // Does nothing and never calls the callback, as the records read here refer to no scene
    // objects.
    void requestObject(const std::string&, const std::string&, std::function<void(Object*)>) override {}
    std::shared_ptr<Reflected> loadRecord(const std::string& path, const TypeInfo&, const std::string& p) override {
        // A record that refers to another file fails loudly, with the place of the reference in
        // the error, instead of yielding an empty pointer.
        throw ContentError(p, "no files here: " + path);
    }
    std::shared_ptr<const Prefab> loadTemplate(const std::string& path, const std::string& p) override {
        throw ContentError(p, "no files here: " + path);
    }
    std::shared_ptr<Reflected> readInlineRecord(const Json& j, const TypeInfo& type, const std::string& p) override {
        // Ownership moves from the creator's pointer to the shared one. If a field fails to read,
        // the exception frees the half-filled record.
        std::shared_ptr<Reflected> record(type.create().release());
        // Walks the keys that are present, so a field left out of the JSON keeps the default the
        // new record was created with.
        for (const auto& [key, value] : j.items()) {
            const FieldEntry<Reflected>* field = type.field(key);
            // A misspelt key is an error, not a silent default. The path in the message grows with
            // the nesting, starting as "/layers" for an empty prefix.
            if (!field) throw ContentError(p + "/" + key, "unknown field");
            // Passing this reader along lets a codec that meets a nested record, such as the clip
            // written inside a state, come back to readInlineRecord.
            field->codec->read(value, field->address(record.get()), *this, p + "/" + key);
        }
        return record;
    }
};

TEST_F(AnimatorTest, ControllersAreAuthoredAsJsonRecords) {
    // Much is left out on purpose: Standing has no clip, the layer no default state, the condition
    // no mode and the transition no `from`. The defaults must fill these in for the tower to stand
    // until the trigger and then crumble.
    const Json authored = Json::parse(R"({
      "parameters": [{"name": "DestroyTrigger", "type": "Trigger"}],
      "layers": [{"name": "Base", "states": [
          {"name": "Standing"},
          {"name": "Crumble", "clip": {"length": 1, "curves": [
              {"path": "Body", "property": "PositionY", "curve": {"keys": [[0, 0, 0, 0], [1, -2, 0, 0]]}}],
              "events": [{"time": 1, "name": "Crumbled"}]}}],
        "transitions": [{"anyState": true, "to": "Crumble", "conditions": [{"parameter": "DestroyTrigger"}]}]}]
    })");
    InlineReader reader;
    // The reader returns the base type. A record of another type would make the cast null, and the
    // assertion then stops the test before the pointer is used.
    auto controller = std::dynamic_pointer_cast<AnimatorController>(
        reader.readInlineRecord(authored, AnimatorController::staticType(), ""));
    ASSERT_NE(controller, nullptr);
    Animator* tower = spawn(controller);
    int crumbled = 0;
    tower->clipEvent("Crumbled").subscribe([&] { ++crumbled; });
    tower->setTrigger(Animator::paramId("DestroyTrigger"));
    // Half a second past the end of the clip. With "loop" left out the clip must hold its last
    // value, -2; a looping one would be on its way down again. The event at the very end still has
    // to fire, and only once.
    run(1.5f);
    EXPECT_TRUE(tower->isInState("Crumble"));
    EXPECT_FLOAT_EQ(body(tower).transform().localPosition().y, -2.f);
    EXPECT_EQ(crumbled, 1);
}

}  // namespace
}  // namespace engine
