// Scene loading (at once, deferred to the end of a frame, asynchronous),
// objects that survive loads, and finding objects across the loaded scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

// Runs a real Engine and compares what happens, and in what order, with a plain list of strings.
// CodeSource builds the scenes in code, and the Marker on each root writes its updates and its
// destruction to the vector g_log points at. A load creates the markers itself, so the global is
// how they reach the log. Null turns logging off, and whoever sets the pointer must reset it
// before the vector dies.
std::vector<std::string>* g_log = nullptr;

struct Marker : Component {
    ENGINE_REFLECTED(Marker)
public:
    static void describe(Fields<Marker>&) {}
    std::string label;
    std::function<void()> onUpdate;

protected:
    void update() override {
        if (onUpdate) onUpdate();
        if (g_log) g_log->push_back("update " + label);
    }
    void onDestroy() override {
        if (g_log) g_log->push_back("destroy " + label);
    }
};
ENGINE_REGISTER(Marker)

// Builds three roots named after the scene, each with a Marker. prepare() can
// be held back to watch an asynchronous load in progress.
class CodeSource : public SceneSource {
public:
    // Left default, the future is invalid and prepare() returns at once. A test that sets it must
    // also release it, or the load never gets past prepare().
    std::shared_future<void> gate;
    std::shared_ptr<void> prepare(const SceneInfo& info) override {
        if (gate.valid()) gate.wait();
        return std::make_shared<std::string>(info.name);
    }
    void build(Scene& scene, std::shared_ptr<void> prepared) override {
        // The cast holds because prepare() made a std::string, and shared_ptr<void> still destroys
        // it as one. Change the type in both methods together.
        const std::string& name = *static_cast<std::string*>(prepared.get());
        for (int i = 0; i < 3; ++i) {
            Object* o = scene.createObject(name + std::to_string(i));
            o->addComponent<Marker>()->label = o->name();
        }
    }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        g_log = &log;
        // Position in the list is the build index: loadScene(0) loads Boot, and Level reports 1.
        engine.scenes().setBuildList({{0, "Boot", ""}, {0, "Level", ""}});
        engine.scenes().setSource(source);
    }
    // This body runs before the members are destroyed, so markers that die with the engine find a
    // null g_log and write nothing.
    ~SceneTest() override { g_log = nullptr; }
    std::vector<std::string> rootNames() {
        std::vector<std::string> out;
        for (const auto& r : engine.scenes().activeScene().roots()) out.push_back(r->name());
        return out;
    }
    std::vector<std::string> log;
    std::shared_ptr<CodeSource> source = std::make_shared<CodeSource>();
    Engine engine;
};

TEST_F(SceneTest, LoadingByIndexOrNameReplacesEveryRootOfTheActiveScene) {
    engine.scenes().loadScene(0);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Boot");
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"Boot0", "Boot1", "Boot2"}));
    log.clear();
    engine.scenes().loadScene("Level");
    EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 1);
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"Level0", "Level1", "Level2"}));
    // Every root of the old scene got its onDestroy, none was skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy Boot0", "destroy Boot1", "destroy Boot2"}));
}

TEST_F(SceneTest, UnknownScenesAreRejectedWithTheirName) {
    EXPECT_THROW(engine.scenes().loadScene(7), std::out_of_range);
    try {
        engine.scenes().loadScene("Nowhere");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos);
    }
}

TEST_F(SceneTest, ALoadInsideAFrameWaitsForTheEndOfTheFrame) {
    engine.scenes().loadScene(0);
    Marker* first = engine.scenes().activeScene().roots()[0]->getComponent<Marker>();
    std::string sceneDuringUpdate;
    first->onUpdate = [&] {
        engine.scenes().loadScene(1);
        // Read straight after the request, inside the same callback: still being in Boot here
        // means the load was put off.
        sceneDuringUpdate = engine.scenes().activeScene().name();
    };
    log.clear();
    engine.runFrame(0.016f);
    EXPECT_EQ(sceneDuringUpdate, "Boot");
    // The rest of the frame ran on the whole old scene.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
              (std::vector<std::string>{"update Boot0", "update Boot1", "update Boot2"}));
    EXPECT_EQ(engine.scenes().activeScene().name(), "Level");
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndCompletesOnTheMainThreadAtAFrameStart) {
    engine.scenes().loadScene(0);
    std::promise<void> release;
    // Set after Boot is loaded, because prepare() waits on any valid gate and this one is not
    // released until later.
    source->gate = release.get_future().share();
    // A survivor of the load tells whether the frame's updates ran yet.
    Object* watcher = engine.scenes().activeScene().createObject("watcher");
    engine.scenes().dontDestroyOnLoad(*watcher);
    bool updatedThisFrame = false;
    watcher->addComponent<Marker>()->onUpdate = [&] { updatedThisFrame = true; };

    auto load = engine.scenes().loadSceneAsync(1);
    const std::thread::id mainThread = std::this_thread::get_id();
    // The starting values are the failing ones, so a completed event that never fires cannot pass
    // the checks at the end.
    bool onMain = false, updatesBeforeCompletion = true;
    std::int64_t completedFrame = -1;
    load->completed.subscribe([&] {
        onMain = std::this_thread::get_id() == mainThread;
        completedFrame = engine.time().frameCount();
        updatesBeforeCompletion = updatedThisFrame;
    });
    // With the gate shut this frame must still return although the load cannot finish; a prepare()
    // run on this thread would hang here.
    engine.runFrame(0.016f);
    EXPECT_FALSE(load->isDone());
    EXPECT_LT(load->progress(), 0.9f);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Boot");

    release.set_value();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!load->isDone() && std::chrono::steady_clock::now() < deadline) {
        // Cleared before each frame, so the callback learns whether the watcher updated in that
        // same frame; false there means completion came first.
        updatedThisFrame = false;
        engine.runFrame(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.f);
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(updatesBeforeCompletion);
    // The loop ends with the frame that finished the load, so the counter still stands where the
    // callback read it.
    EXPECT_EQ(completedFrame, engine.time().frameCount());
    EXPECT_EQ(engine.scenes().activeScene().name(), "Level");
}

TEST_F(SceneTest, ObjectsMarkedToSurviveLoadsKeepTheirComponentsAndFinding) {
    engine.scenes().loadScene(0);
    Object* keeper = engine.scenes().activeScene().createObject("keeper");
    keeper->setTag("Keeper");
    keeper->addComponent<Marker>()->label = "keeper";
    Handle<Object> handle = keeper;
    engine.scenes().dontDestroyOnLoad(*keeper);
    engine.scenes().loadScene(1);
    ASSERT_TRUE(handle.alive());
    EXPECT_EQ(handle->scene(), &engine.scenes().persistentScene());
    EXPECT_TRUE(handle->activeInHierarchy());
    EXPECT_EQ(engine.scenes().findWithTag("Keeper"), keeper);
    log.clear();
    engine.runFrame(0.016f);
    EXPECT_NE(std::find(log.begin(), log.end(), "update keeper"), log.end());
}

TEST_F(SceneTest, FindingSkipsInactiveObjectsUnlessAskedAndSearchesInHierarchyOrder) {
    engine.scenes().loadScene(0);
    Scene& scene = engine.scenes().activeScene();
    scene.roots()[0]->setActive(false);
    Object* nested = scene.roots()[1]->createChild("nested");
    nested->setTag("Enemy");
    scene.createObject("later")->setTag("Enemy");

    EXPECT_EQ(engine.scenes().findObjectOfType<Marker>()->label, "Boot1");
    EXPECT_EQ(engine.scenes().findObjectOfType<Marker>(true)->label, "Boot0");
    // Three roots carry a Marker and Boot0 is inactive, which leaves two; nested and later have
    // none.
    EXPECT_EQ(engine.scenes().findObjectsOfType<Marker>().size(), 2u);
    // Both objects are tagged Enemy; nested wins because the search goes down through Boot1 before
    // it reaches the later root.
    EXPECT_EQ(engine.scenes().findWithTag("Enemy"), nested);
    nested->setActive(false);
    EXPECT_EQ(engine.scenes().findWithTag("Enemy")->name(), "later");
    EXPECT_EQ(engine.scenes().findWithTag("Missing"), nullptr);
    // nested is inactive by now, so lookup by path, unlike lookup by tag, still returns an
    // inactive object.
    EXPECT_EQ(engine.scenes().find("Boot1/nested"), nested);
}

// Does without the fixture, whose destructor turns logging off before its engine dies; here that
// teardown is what has to be logged.
TEST(EngineTeardownTest, DestroyingTheEngineDestroysEveryRoot) {
    std::vector<std::string> log;
    g_log = &log;
    {
        Engine engine;
        for (const char* name : {"a", "b", "c", "d"})
            engine.scenes().activeScene().createObject(name)->addComponent<Marker>()->label = name;
    }
    g_log = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"destroy a", "destroy b", "destroy c", "destroy d"}));
}

}  // namespace
}  // namespace engine
