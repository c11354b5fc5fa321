// Which level comes next and the loads of the game flow.
#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "game/core/routine_runner.h"
#include "game/progress/levels_loading_system.h"
#include "game/progress/prefs_container.h"
#include "progress_fixture.h"

namespace game {

// Runs routines on itself, like the start-up object.
class TestRunner : public RoutineRunner {
    ENGINE_REFLECTED(TestRunner)
public:
    static void describe(engine::Fields<TestRunner>&) {}
};
ENGINE_REGISTER(TestRunner)

namespace {

// Each scene holds one object named after the scene.
class NamedObjectSource : public engine::SceneSource {
public:
    std::shared_ptr<void> prepare(const engine::SceneInfo&) override { return nullptr; }
    // The name carries the scene, so finding "Level7-content" proves that this very scene was
    // built, not only made active.
    void build(engine::Scene& scene, std::shared_ptr<void>) override { scene.createObject(scene.name() + "-content"); }
};

class LevelsLoadingTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        std::vector<engine::SceneInfo> scenes;
        // Twenty scenes: index 0 is "Preloader" and 1 to 19 are "Level1" to "Level19", so the
        // number in a level's name is its build index and 19 is the last valid one.
        for (int i = 0; i < 20; ++i) scenes.push_back({-1, i == 0 ? "Preloader" : "Level" + std::to_string(i), ""});
        engine_.scenes().setBuildList(scenes);
        engine_.scenes().setSource(std::make_shared<NamedObjectSource>());
        engine::Object* holder = engine_.scenes().activeScene().createObject("Runner");
        runner = holder->addComponent<TestRunner>();
        // The tests keep using the runner after loading other scenes, so its object must not go
        // away with the scene it was created in.
        engine_.scenes().dontDestroyOnLoad(*holder);
    }

    int Active() { return engine_.scenes().activeScene().buildIndex(); }

    // Runs frames until the callback has run; the scene loader works on its
    // own thread, so this waits in real time with a generous limit.
    void RunUntil(const int& calls) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
            engine_.runFrame(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A few frames more give a callback that wrongly runs twice the chance to be counted.
        for (int i = 0; i < 3; ++i) engine_.runFrame(1.f / 60.f);
    }

    TestRunner* runner = nullptr;
};

TEST_F(LevelsLoadingTest, NextLevelFollowsTheBuildAndCyclesFromEleven) {
    LevelsLoadingSystem levels(*runner);
    // Pairs of active scene and expected next one: 18 still goes to 19, but 19 goes back to 11, so
    // levels 1 to 10 are not repeated.
    for (auto [active, next] : {std::pair{0, 1}, {5, 6}, {18, 19}, {19, 11}}) {
        engine_.scenes().loadScene(active);
        EXPECT_EQ(levels.GetNextLevelID(), next) << "from scene " << active;
    }
}

TEST_F(LevelsLoadingTest, LastLevelLoadsTheStoredSceneOrTheFirstLevel) {
    struct Case {
        std::optional<int> stored;
        int loaded;
        bool warns;
    };
    // A missing key and a stored 0, the preloader, quietly give level 1; 20, one past the last
    // index, and -3 also give level 1 but with a warning.
    for (const Case c :
         {Case{std::nullopt, 1, false}, Case{0, 1, false}, Case{4, 4, false}, Case{20, 1, true}, Case{-3, 1, true}}) {
        if (c.stored) store().setInt(PrefsContainer::LAST_LEVEL, *c.stored);
        else store().deleteKey(PrefsContainer::LAST_LEVEL);
        LevelsLoadingSystem levels(*runner);

        // Scene 7 is no case's expected result, so the active scene can only match if the load
        // took place.
        engine_.scenes().loadScene(7);
        ::testing::internal::CaptureStderr();
        int calls = 0;
        int activeInCallback = -1;
        bool contentInCallback = false;
        levels.LoadLastLevelAsync([&] {
            ++calls;
            // Taken inside the callback, because the scene must already be active and filled when
            // the callback runs, not some frames later.
            activeInCallback = Active();
            contentInCallback = engine_.scenes().find("Level" + std::to_string(c.loaded) + "-content") != nullptr;
        });
        RunUntil(calls);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(activeInCallback, c.loaded);
        EXPECT_TRUE(contentInCallback);
        EXPECT_EQ(warning.find("is not in the build") != std::string::npos, c.warns) << warning;

        engine_.scenes().loadScene(7);
        ::testing::internal::CaptureStderr();
        levels.LoadLastLevel();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Active(), c.loaded);
        EXPECT_EQ(store().hasKey(PrefsContainer::LAST_LEVEL), c.stored.has_value()) << "the key is only read";
    }
}

TEST_F(LevelsLoadingTest, RestartAndNextLevelLoadFromTheActiveScene) {
    LevelsLoadingSystem levels(*runner);
    // 3 differs from both expected results, 7 and 11, so following the stored level instead of the
    // active scene would show.
    store().setInt(PrefsContainer::LAST_LEVEL, 3);
    engine_.scenes().loadScene(7);
    int calls = 0;
    levels.RestartLevel([&] { ++calls; });
    RunUntil(calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Active(), 7);
    EXPECT_NE(engine_.scenes().find("Level7-content"), nullptr);

    engine_.scenes().loadScene(19);
    // RunUntil stops its waiting as soon as the count is not 0, so the old count must be cleared
    // first.
    calls = 0;
    levels.StartLoadNextLevel([&] { ++calls; });
    RunUntil(calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Active(), 11);
    EXPECT_EQ(store().getInt(PrefsContainer::LAST_LEVEL), 3);
}

TEST_F(LevelsLoadingTest, LoadStillHappensWhenTheRunnerIsGone) {
    LevelsLoadingSystem levels(*runner);
    // The system was given the runner before it was destroyed and has to notice this at the load:
    // it warns, still loads and calls back once.
    engine_.destroy(runner);
    ::testing::internal::CaptureStderr();
    int calls = 0;
    levels.StartLoadNextLevel([&] { ++calls; });
    RunUntil(calls);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("runner"), std::string::npos);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Active(), 1);
}

TEST_F(LevelsLoadingTest, PreloaderLoadsByName) {
    LevelsLoadingSystem levels(*runner);
    engine_.scenes().loadScene(5);
    levels.LoadPreloader();
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(engine_.scenes().activeScene().name(), "Preloader");
}

}  // namespace
}  // namespace game
