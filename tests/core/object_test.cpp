// Scene objects: hierarchy, activation, lifecycle order, deferred destruction
// and weak handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

// Drives a real engine frame by frame and checks what its scene objects, transforms, handles and
// component passes do. Small components act as instruments: one writes its lifecycle callbacks to
// a shared log, the others destroy, refer to or switch off a target. The log is reached through
// this global pointer, which the fixture sets for the length of a test and which is null
// otherwise. Lifecycle tests build a layout, often clear the log of setup entries, run frames and
// compare what was logged, so both order and repetition of callbacks count.
std::vector<std::string>* g_log = nullptr;

class Probe : public Component {
    ENGINE_REFLECTED(Probe)
public:
    std::string label = "probe";
    static void describe(Fields<Probe>& f) { f.add("label", &Probe::label); }

protected:
    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void lateUpdate() override { log("late"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }

private:
    void log(const char* what) {
        if (g_log) g_log->push_back(label + ":" + what);
    }
};
ENGINE_REGISTER(Probe)

struct Killer : Component {
    ENGINE_REFLECTED(Killer)
public:
    static void describe(Fields<Killer>&) {}
    Handle<Object> target;
    bool sawAliveAfterDestroy = false;
    void update() override {
        Engine::current().destroy(target.get());
        // Inside a frame destroy() only marks the target: it must still be alive here and report
        // that it is being destroyed. alive() comes first because the second test dereferences the
        // handle.
        sawAliveAfterDestroy = target.alive() && target->isDestroying();
    }
};
ENGINE_REGISTER(Killer)

struct Linker : Component {
    ENGINE_REFLECTED(Linker)
public:
    Handle<Object> inside, outside;
    int runtimeOnly = 0;
    // runtimeOnly is not described here, so instantiate() does not carry it over to a copy.
    static void describe(Fields<Linker>& f) { f.add("inside", &Linker::inside).add("outside", &Linker::outside); }
};
ENGINE_REGISTER(Linker)

// Switches its target off in its first update.
struct Switcher : Component {
    ENGINE_REFLECTED(Switcher)
public:
    static void describe(Fields<Switcher>&) {}
    Handle<Component> target;
    void update() override {
        if (Component* c = target.get()) c->setEnabled(false);
        // Emptying the handle makes this a single action, so a target enabled again later is not
        // switched off again.
        target = {};
    }
};
ENGINE_REGISTER(Switcher)

class ObjectTest : public ::testing::Test {
protected:
    ObjectTest() { g_log = &log; }
    // This body runs before the members are destroyed, so a callback during the engine's teardown
    // finds no log to write to.
    ~ObjectTest() override { g_log = nullptr; }
    Scene& scene() { return engine.scenes().activeScene(); }
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(ObjectTest, LifecycleRunsInEngineOrder) {
    Object* o = scene().createObject("a");
    o->addComponent<Probe>();
    engine.runFrame(0.016f);
    o->setActive(false);
    // Outside a frame the destruction is carried out at once: the log is compared without running
    // another frame. The object is already inactive, so there is no second disable before the
    // destroy.
    engine.destroy(o);
    EXPECT_EQ(log, (std::vector<std::string>{"probe:awake", "probe:enable", "probe:start", "probe:update", "probe:late",
                                             "probe:disable", "probe:destroy"}));
}

TEST_F(ObjectTest, DetachedObjectsGetNoLifecycleUntilTheyEnterAScene) {
    auto detached = std::make_unique<Object>("proto");
    detached->addComponent<Probe>();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(detached->activeInHierarchy());
    // Entering the scene gives awake and enable at once; start waits for a frame, and none is run
    // here.
    scene().addRoot(std::move(detached));
    EXPECT_EQ(log, (std::vector<std::string>{"probe:awake", "probe:enable"}));
}

TEST_F(ObjectTest, DestructionIsDeferredToTheEndOfTheFrameAndHandlesExpire) {
    Object* o = scene().createObject("a");
    Handle<Object> handle = o;
    Handle<Probe> probe = o->addComponent<Probe>();
    auto* killer = scene().createObject("k")->addComponent<Killer>();
    killer->target = handle;
    engine.runFrame(0.016f);
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    EXPECT_FALSE(handle.alive());
    EXPECT_FALSE(probe.alive());
    EXPECT_EQ(probe.get(), nullptr);
}

TEST_F(ObjectTest, DeactivatingAParentDisablesTheSubtree) {
    Object* parent = scene().createObject("p");
    Object* child = parent->createChild("c");
    child->addComponent<Probe>()->label = "child";
    // addComponent() has already logged awake and enable under the default label.
    log.clear();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"child:disable", "child:enable"}));
}

TEST_F(ObjectTest, SetParentKeepsOrResetsTheWorldPose) {
    Object* a = scene().createObject("a");
    a->transform().setPosition({10, 0, 0});
    a->transform().setLocalScale({2, 2, 2});
    Object* b = scene().createObject("b");
    b->transform().setPosition({12, 4, 0});

    // Keeping the world pose means solving for the local one: x is (12 - 10) / 2 = 1, and the
    // local scale becomes 0.5 so that 2 * 0.5 gives the world scale 1 again.
    b->setParent(a, true);
    EXPECT_NEAR(b->transform().position().x, 12.f, 1e-5f);
    EXPECT_NEAR(b->transform().localPosition().x, 1.f, 1e-5f);
    EXPECT_NEAR(b->transform().lossyScale().x, 1.f, 1e-5f);

    Object* c = scene().createObject("c");
    c->transform().setPosition({1, 0, 0});
    // The local position 1 is kept instead, so the object jumps in the world from x = 1 to x = 12.
    c->setParent(a, false);
    EXPECT_NEAR(c->transform().position().x, 12.f, 1e-5f);  // 10 + 2 * 1
}

TEST_F(ObjectTest, WorldPoseFollowsAMovingAncestor) {
    Object* a = scene().createObject("a");
    Object* b = a->createChild("b");
    Object* c = b->createChild("c");
    c->transform().setLocalPosition({0, 0, 1});
    // Reading first lets a world pose be worked out before the ancestor two levels up turns, so a
    // stale one would show.
    EXPECT_NEAR(c->transform().position().z, 1.f, 1e-5f);
    a->transform().setEulerAngles({0, 90, 0});
    // +z rotated 90 degrees about +y points along +x.
    EXPECT_NEAR(c->transform().position().x, 1.f, 1e-5f);
    EXPECT_NEAR(c->transform().forward().x, 1.f, 1e-5f);
    a->transform().setPosition({0, 5, 0});
    EXPECT_NEAR(c->transform().position().y, 5.f, 1e-5f);
}

TEST_F(ObjectTest, InstantiateCopiesAuthoredFieldsAndRemapsInternalReferences) {
    Object* external = scene().createObject("external");
    auto proto = std::make_unique<Object>("proto");
    Object* part = proto->createChild("part");
    auto* linker = proto->addComponent<Linker>();
    // part lies inside the copied tree, so the copy's handle must lead to its own part; external
    // lies outside it and is shared by both.
    linker->inside = part;
    linker->outside = external;
    linker->runtimeOnly = 7;
    proto->addComponent<Probe>()->label = "copied";

    Object* copy = engine.instantiate(*proto);
    auto* copiedLinker = copy->getComponent<Linker>();
    EXPECT_EQ(copiedLinker->inside.get(), copy->findChild("part"));
    EXPECT_EQ(copiedLinker->outside.get(), external);
    EXPECT_EQ(copiedLinker->runtimeOnly, 0);
    EXPECT_EQ(copy->getComponent<Probe>()->label, "copied");
    // The prototype is in no scene and logged nothing, so the first entry comes from the copy.
    EXPECT_EQ(log.front(), "copied:awake");  // fields were in place before awake
}

TEST_F(ObjectTest, ComponentsInChildrenFollowHierarchyOrderAndHonourInactive) {
    Object* root = scene().createObject("root");
    root->createChild("a")->addComponent<Probe>()->label = "a";
    Object* b = root->createChild("b");
    b->addComponent<Probe>()->label = "b";
    b->createChild("b1")->addComponent<Probe>()->label = "b1";
    root->createChild("c")->addComponent<Probe>()->label = "c";
    b->setActive(false);
    auto labels = [](const std::vector<Probe*>& probes) {
        std::vector<std::string> out;
        for (auto* p : probes) out.push_back(p->label);
        return out;
    };
    EXPECT_EQ(labels(root->getComponentsInChildren<Probe>()), (std::vector<std::string>{"a", "c"}));
    // Passing true takes in inactive objects, and b1 comes before c because a subtree is finished
    // before the next sibling.
    EXPECT_EQ(labels(root->getComponentsInChildren<Probe>(true)), (std::vector<std::string>{"a", "b", "b1", "c"}));
    EXPECT_EQ(engine.scenes().findObjectOfType<Probe>()->label, "a");
}

TEST_F(ObjectTest, ReparentingKeepsTheWorldRotationAndMovingBackToTheRootsKeepsThePose) {
    Object* parent = scene().createObject("parent");
    parent->transform().setPosition({3, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    Object* o = scene().createObject("o");
    o->transform().setPosition({0, 0, 5});
    o->transform().setEulerAngles({0, 30, 0});
    const glm::quat worldRotation = o->transform().rotation();

    o->setParent(parent);
    // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or
    // -1.
    EXPECT_NEAR(std::abs(glm::dot(o->transform().rotation(), worldRotation)), 1.f, 1e-5f);
    EXPECT_NEAR(glm::length(o->transform().position() - glm::vec3(0, 0, 5)), 0.f, 1e-5f);
    const glm::vec3 local = o->transform().localPosition();
    EXPECT_NEAR(glm::length(parent->transform().transformPoint(local) - glm::vec3(0, 0, 5)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(parent->transform().inverseTransformPoint({0, 0, 5}) - local), 0.f, 1e-5f);

    parent->transform().setPosition({4, 0, 0});  // the cached world pose must follow
    // The parent moved from x = 3 to 4, which carries the object from x = 0 to 1.
    EXPECT_NEAR(o->transform().position().x, 1.f, 1e-5f);
    // A null parent makes the object a root of the scene, where local and world pose are the same.
    o->setParent(nullptr);
    EXPECT_EQ(o->scene(), &scene());
    EXPECT_NEAR(o->transform().localPosition().x, 1.f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(o->transform().localRotation(), worldRotation)), 1.f, 1e-5f);
}

TEST_F(ObjectTest, MovingAParentBumpsThePoseVersionOfItsChildren) {
    Object* parent = scene().createObject("parent");
    Object* child = parent->createChild("child");
    (void)child->transform().position();  // read, so the next move must announce itself
    const auto version = child->transform().poseVersion();
    const auto epoch = Transform::poseEpoch();
    parent->transform().setLocalPosition({1, 0, 0});
    EXPECT_NE(child->transform().poseVersion(), version);
    EXPECT_NE(Transform::poseEpoch(), epoch);
}

// A move of a transform already dirty does not walk its children again:
// they must still follow, and the move must still show in its pose version.
TEST_F(ObjectTest, MovesOfADirtyParentReachItsChildrenAndItsVersion) {
    Object* parent = scene().createObject("parent");
    Object* child = parent->createChild("child");
    child->transform().setLocalPosition({0, 0, 1});
    (void)child->transform().position();
    // The read above left the poses clean, so this first move is the one that marks them dirty.
    parent->transform().setLocalPosition({1, 0, 0});
    const auto version = parent->transform().poseVersion();
    parent->transform().setLocalPose({2, 0, 0}, glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)), glm::vec3(3.f));
    EXPECT_NE(parent->transform().poseVersion(), version) << "a second move before any read";
    // The child's (0, 0, 1) is scaled to (0, 0, 3), turned by 90 degrees about y to (3, 0, 0) and
    // moved by 2 to (5, 0, 0).
    EXPECT_NEAR(glm::length(child->transform().position() - glm::vec3(5, 0, 0)), 0.f, 1e-5f);
    (void)parent->transform().position();  // cleans the parent only
    parent->transform().setLocalPosition({0, 1, 0});
    parent->transform().setLocalScale(glm::vec3(1.f));
    // The rotation is still 90 degrees and the scale is back at 1, so (0, 0, 1) turns to (1, 0, 0)
    // and y = 1 is added.
    EXPECT_NEAR(glm::length(child->transform().position() - glm::vec3(1, 1, 0)), 0.f, 1e-5f);
}

TEST_F(ObjectTest, HandlesStayEmptyWhenTheirSlotIsReusedAndViewByType) {
    Object* first = scene().createObject("first");
    Handle<Object> old = first;
    Handle<Component> probe = first->addComponent<Probe>();
    // as() changes the type a handle is viewed as: the component behind it really is a Probe, so
    // viewing it as a Killer gives an empty handle.
    EXPECT_TRUE(probe.as<Probe>().alive());
    EXPECT_FALSE(probe.as<Killer>().alive());
    engine.destroy(first);
    // Objects made now may take the freed slots; the old handles must not see them.
    for (int i = 0; i < 4; ++i) scene().createObject("new")->addComponent<Probe>();
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(probe.get(), nullptr);
    EXPECT_FALSE(Handle<Object>().alive());
    EXPECT_FALSE(Handle<Object>(nullptr).alive());
}

TEST_F(ObjectTest, StartRunsOnceForComponentsThatLeaveAndReturnBeforeTheirFirstFrame) {
    Object* o = scene().createObject("a");
    Probe* probe = o->addComponent<Probe>();
    probe->setEnabled(false);
    probe->setEnabled(true);
    Object* gone = scene().createObject("gone");
    gone->addComponent<Probe>()->label = "gone";
    engine.destroy(gone);  // was waiting for its start
    // Drops the awake, enable, disable and destroy entries of the setup, so the log shows only
    // what the frame itself calls.
    log.clear();
    engine.runFrame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"probe:start", "probe:update", "probe:late"}));
}

TEST_F(ObjectTest, DestroyingAParentAndItsChildInOneFrameTellsEachOnce) {
    Object* parent = scene().createObject("parent");
    Object* child = parent->createChild("child");
    child->addComponent<Probe>()->label = "child";
    // The child is queued first, so the parent's turn finds it still there.
    scene().createObject("k1")->addComponent<Killer>()->target = child;
    // k2 was made after k1 and updates after it, so both destructions are queued in the same
    // frame, child then parent.
    scene().createObject("k2")->addComponent<Killer>()->target = parent;
    log.clear();
    engine.runFrame(0.016f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child:destroy"), 1);
    EXPECT_EQ(scene().roots().size(), 2u);
}

// Components that do nothing in a pass (Linker) are left out of it; the
// others keep running as components leave around them, inside a pass (the
// list closes up at its end) and outside one (the last fills the hole).
TEST_F(ObjectTest, PassesKeepRunningWhatActsInThemAsOthersLeave) {
    Linker* idle = scene().createObject("idle")->addComponent<Linker>();
    Probe* a = scene().createObject("a")->addComponent<Probe>();
    a->label = "a";
    Switcher* switcher = scene().createObject("switcher")->addComponent<Switcher>();
    Linker* idle2 = scene().createObject("idle2")->addComponent<Linker>();
    Probe* b = scene().createObject("b")->addComponent<Probe>();
    b->label = "b";
    engine.runFrame(0.016f);  // the idle ones are found idle
    switcher->target = idle2;
    engine.runFrame(0.016f);  // idle2 leaves during the update pass
    log.clear();
    engine.runFrame(0.016f);
    // a still runs ahead of b: closing the gap that idle2 left keeps the order.
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:update", "a:late", "b:late"}));
    idle->setEnabled(false);  // b takes its place
    log.clear();
    engine.runFrame(0.016f);
    // The list idle, a, switcher, b has become b, a, switcher, so b now runs first.
    EXPECT_EQ(log, (std::vector<std::string>{"b:update", "a:update", "b:late", "a:late"}));
    idle->setEnabled(true);
    a->setEnabled(false);  // idle takes its place, still doing nothing
    log.clear();
    engine.runFrame(0.016f);
    // Enabling put idle at the end, giving b, a, switcher, idle; disabling a then moved it
    // forward, giving b, idle, switcher.
    EXPECT_EQ(log, (std::vector<std::string>{"b:update", "b:late"}));
}

// Runs of idle components, shorter and longer than the stretch the passes
// step over at once, around the ones acting: every actor runs once per pass
// in list order, one switched off mid-pass behind a run is skipped, and the
// idle ones found idle stay out.
TEST_F(ObjectTest, PassesStepOverRunsOfIdleComponents) {
    // With 0 the acting components stand side by side; the larger counts put ever longer idle runs
    // before, between and behind them.
    for (int idle : {0, 1, 7, 8, 9, 16, 17, 40}) {
        SCOPED_TRACE(idle);
        Scene& field = scene();
        auto addIdle = [&] {
            for (int i = 0; i < idle; ++i) field.createObject("idle")->addComponent<Linker>();
        };
        auto addProbe = [&](const char* label) {
            Probe* p = field.createObject(label)->addComponent<Probe>();
            p->label = label;
            return p;
        };
        addIdle();
        addProbe("a");
        Switcher* switcher = field.createObject("switcher")->addComponent<Switcher>();
        addIdle();
        Probe* b = addProbe("b");
        addIdle();
        addProbe("c");
        addIdle();
        engine.runFrame(0.016f);  // the idle ones are found idle
        log.clear();
        switcher->target = b;
        engine.runFrame(0.016f);
        // The switcher runs after a and before b, so b is disabled before its turn in the same
        // pass and logs neither update nor late.
        EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:disable", "c:update", "a:late", "c:late"}));
        log.clear();
        engine.runFrame(0.016f);
        EXPECT_EQ(log, (std::vector<std::string>{"a:update", "c:update", "a:late", "c:late"}));
        // The pointers are copied out first because destroying a root outside a frame changes the
        // list that field.roots() gives access to.
        std::vector<Object*> roots;
        for (const auto& root : field.roots()) roots.push_back(root.get());
        for (Object* root : roots) engine.destroy(root);  // the next layout starts from an empty list
    }
}

}  // namespace
}  // namespace engine
