// The developers' start-up helpers over a small build list of their own (a
// start-up scene, a plain level with scenery, a level with a scene
// reloader), and the screenshot key.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "engine/platform/prefs/prefs_store.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/test_preloader.h"
#include "game/progress/prefs_container.h"
#include "game/ui/screenshoter.h"
#include "tests/support/temp_prefs.h"

namespace game {
namespace {

// The first three tests put an engine over a small content folder, load a scene by build index or
// add a component, run two frames, then read which scene is active and what the preferences hold.
// The preference store is the state they share with the code under test, so a value written before
// a load decides what that load does. The last test drives a key through the input module of a
// bare engine and collects the paths handed to its callback.
constexpr int kPreloader = 0;
constexpr int kPlainLevel = 1;
constexpr int kReloadingLevel = 2;

class StartUpTest : public ::testing::Test {
protected:
    // The fixture folder is looked up below IRONMARCH_SOURCE_DIR, or below the working directory
    // when that variable is unset.
    StartUpTest() {
        const char* source = std::getenv("IRONMARCH_SOURCE_DIR");
        engine::installContent(engine_,
                               std::filesystem::path(source ? source : ".") / "tests/game/ui/fixtures/start_up");
    }
    int ActiveScene() { return engine_.scenes().activeScene().buildIndex(); }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine_.runFrame(0.02f);
    }
    engine::PrefsStore& Store() { return engine::prefs(); }

    // Declared before the engine, so it is constructed first and outlives the engine when the
    // fixture is torn down.
    testsupport::TempPrefs prefs_{"start_up_test"};
    engine::Engine engine_;
};

TEST_F(StartUpTest, ALevelOpenedAloneBecomesTheCurrentLevelAndRestartsThroughTheStartUpScene) {
    engine_.scenes().loadScene(kReloadingLevel);
    // Both loads must be done within two frames: the requested level, then the start-up scene it
    // goes back to.
    RunFrames(2);
    EXPECT_EQ(ActiveScene(), kPreloader);
    EXPECT_EQ(Store().getInt(PrefsContainer::LAST_LEVEL), kReloadingLevel);
}

TEST_F(StartUpTest, TheDoNotSetFlagRestartsOnceWithoutStoringTheLevel) {
    // A level other than the one loaded is stored first, so an untouched value (1) can be told
    // from a rewritten one (2).
    Store().setInt(PrefsContainer::LAST_LEVEL, kPlainLevel);
    Store().setInt(PrefsContainer::DONT_SET_THIS_LEVEL, 1);
    engine_.scenes().loadScene(kReloadingLevel);
    RunFrames(2);
    EXPECT_EQ(ActiveScene(), kPreloader);
    EXPECT_EQ(Store().getInt(PrefsContainer::LAST_LEVEL), kPlainLevel);
    EXPECT_EQ(Store().getInt(PrefsContainer::DONT_SET_THIS_LEVEL), 0);

    // The restart above put the flag back to 0, so the same load now stores level 2 over level 1.
    engine_.scenes().loadScene(kReloadingLevel);
    RunFrames(2);
    EXPECT_EQ(Store().getInt(PrefsContainer::LAST_LEVEL), kReloadingLevel) << "only once";
}

TEST_F(StartUpTest, TestPreloaderLoadsTheStoredLevelWithItsSceneryBatched) {
    // No level stored yet (0, the start-up scene itself): the first level.
    engine_.scenes().activeScene().createObject("Test")->addComponent<TestPreloader>();
    RunFrames(2);
    ASSERT_EQ(ActiveScene(), kPlainLevel);
    engine::Object* scenery = engine_.scenes().find("Scenery");
    ASSERT_NE(scenery, nullptr);
    int drawn = 0;
    // enabled() adds 0 or 1, so the sum counts the renderers that still draw. A rock left enabled
    // beside the batch would make it 2 or more.
    for (engine::MeshRenderer* renderer : scenery->getComponentsInChildren<engine::MeshRenderer>())
        drawn += renderer->enabled();
    EXPECT_EQ(drawn, 1) << "the two rocks are drawn as one batch";
    EXPECT_NE(scenery->findChild("StaticBatch"), nullptr);
    EXPECT_FALSE(Store().hasKey(PrefsContainer::LAST_LEVEL)) << "the level is only read";
}

TEST(ScreenshoterTest, EachShotGetsTheNextNumberAndTheTimeAndWithoutAScreenNothingIsTaken) {
    engine::Engine engine;
    auto* input = engine.addModule(std::make_unique<engine::Input>());
    engine::Object* tools = engine.scenes().activeScene().createObject("Tools");
    auto* screenshots = tools->addComponent<Screenshoter>();
    // A press takes two frames, one with the key down and one with it up, so that the next call
    // counts as a new press.
    auto pressV = [&] {
        input->keyDown("V");
        engine.runFrame(0.02f);
        input->keyUp("V");
        engine.runFrame(0.02f);
    };
    ::testing::internal::CaptureStderr();
    pressV();
    pressV();
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings, "warning: screenshot key: this run draws no screen (headless); nothing is taken\n")
        << "said once";

    std::vector<std::string> shots;
    // The callback only records the path, so no picture is needed. The two refused presses must
    // not show in the numbering: the first shot after Init is 1.
    screenshots->Init("/data", [&](const std::string& path) { shots.push_back(path); });
    pressV();
    pressV();
    ASSERT_EQ(shots.size(), 2u);
    // Group 1 is the shot number. The time stamp is checked by its shape, eight digits, a dash and
    // six digits, since its value changes with each run.
    const std::regex name(R"(/data/Ironmarch_([12])_\d{8}-\d{6}\.png)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(shots[0], match, name)) << shots[0];
    EXPECT_EQ(match[1], "1");
    ASSERT_TRUE(std::regex_match(shots[1], match, name)) << shots[1];
    EXPECT_EQ(match[1], "2");
    EXPECT_EQ(tools->scene(), &engine.scenes().persistentScene()) << "kept across scene loads";
}

}  // namespace
}  // namespace game
