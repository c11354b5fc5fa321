// Which tutorial a level loads: only one placed for the active scene and not
// yet passed; a strange passed value counts as not passed; of two placed in
// one level the first runs and the second is named in a warning; one that
// lacks what it needs is skipped with a warning, so nothing waits for it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/abilities/rocket_ability.h"
#include "game/core/time_scale_system.h"
#include "game/merge/merger.h"
#include "game/tutorials/level_tutorial_loading.h"
#include "game/tutorials/tutorial_rocket.h"
#include "game/ui/ui_root.h"
#include "tests/support/fixture_helpers.h"
#include "tests/support/temp_prefs.h"

namespace game {

// A tutorial that only counts its loads.
class CountingTutorial final : public TutorialBase {
    ENGINE_REFLECTED(CountingTutorial)
public:
    static void describe(engine::Fields<CountingTutorial>& f) { f.base<TutorialBase>(); }
    // Accepts any collaborators, even the empty set most tests pass, and reports success, so the
    // loader treats the tutorial as running.
    bool Load(const Collaborators&) override {
        ++loads;
        return true;
    }
    int loads = 0;
};
ENGINE_REGISTER(CountingTutorial)

namespace {

using testsupport::SetField;

class TutorialLoadingTest : public ::testing::Test {
protected:
    TutorialLoadingTest() {
        // Tutorials are matched against the active scene, so Level1 has to be in the build list
        // and loaded before any is placed.
        engine_.scenes().setBuildList({{0, "Preloader", ""}, {1, "Level1", ""}});
        engine_.scenes().loadScene(1);
    }
    // The object goes into the active scene whatever sceneName says, so a tutorial naming Level2
    // still sits in Level1 and has to be turned down by its name.
    CountingTutorial& Place(const std::string& sceneName, int id) {
        auto* tutorial = engine_.scenes().activeScene().createObject("Tutorial")->addComponent<CountingTutorial>();
        SetField(*tutorial, "_sceneName", sceneName);
        // The id is the prefix of the saved key: id 2 is looked up under 2IS_TUTORIAL_PASSED.
        SetField(*tutorial, "_tutorialID", id);
        return *tutorial;
    }

    // Declared before the engine, so the temporary store is set up first and outlives it.
    testsupport::TempPrefs prefs_{"tutorial_loading"};
    engine::Engine engine_;
};

TEST_F(TutorialLoadingTest, OnlyATutorialOfTheActiveSceneNotYetPassedIsLoaded) {
    struct Case {
        const char* what;
        const char* sceneName;
        std::optional<int> stored;  // under 2IS_TUTORIAL_PASSED
        bool loaded;
    };
    const std::vector<Case> cases = {
        {"never stored", "Level1", std::nullopt, true},
        {"stored as not passed", "Level1", 0, true},
        {"passed", "Level1", 1, false},
        {"of another level", "Level2", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store. Without this, the 1 saved by the "passed" case would remain
        // for "of another level", which would then be refused for the wrong reason.
        engine::prefs().deleteKey("2IS_TUTORIAL_PASSED");
        if (c.stored) engine::prefs().setInt("2IS_TUTORIAL_PASSED", *c.stored);
        CountingTutorial& tutorial = Place(c.sceneName, 2);
        // Compares identity, so c.loaded means that this very tutorial came back, and a refusal
        // has to return something else.
        EXPECT_EQ(LoadLevelTutorial({}) == &tutorial, c.loaded);
        EXPECT_EQ(tutorial.loads, c.loaded ? 1 : 0);
        // Removed, with a frame run afterwards, so the next case finds its own tutorial alone and
        // not a second one in the level.
        engine_.destroy(&tutorial.object());
        engine_.runFrame(1.f / 60.f);
    }
}

TEST_F(TutorialLoadingTest, AStrangePassedValueIsReportedAndTheTutorialRuns) {
    // Neither 0 nor 1, the two values the cases above store. The tutorial must still be returned,
    // and the warning must name the key.
    engine::prefs().setInt("2IS_TUTORIAL_PASSED", 7);
    CountingTutorial& tutorial = Place("Level1", 2);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadLevelTutorial({}), &tutorial);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("2IS_TUTORIAL_PASSED"), std::string::npos) << warning;
}

TEST_F(TutorialLoadingTest, OfTwoTutorialsInALevelTheFirstRunsAndTheSecondIsNamed) {
    CountingTutorial& first = Place("Level1", 1);
    CountingTutorial& second = Place("Level1", 2);
    // Place gives every object the same name, so the second is renamed to show which of the two
    // the warning means.
    second.object().setName("Extra");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadLevelTutorial({}), &first);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    // The second tutorial is refused before its Load is called, not loaded and then dropped.
    EXPECT_EQ(second.loads, 0);
    EXPECT_NE(warning.find("Extra: a second tutorial"), std::string::npos) << warning;
}

TEST_F(TutorialLoadingTest, ARocketTutorialWithoutItsSpotIsSkippedAndHoldsNothingBack) {
    engine::Scene& scene = engine_.scenes().activeScene();
    auto* tutorial = scene.createObject("Tutorial")->addComponent<TutorialRocket>();
    SetField(*tutorial, "_sceneName", std::string("Level1"));
    SetField(*tutorial, "_tutorialID", 3);
    TimeScaleSystem timeScale;
    RocketAbility rocket;
    // All four collaborators are supplied, which leaves the unset _rocketPoint as the thing the
    // tutorial lacks.
    TutorialBase::Collaborators collaborators{scene.createObject("UI")->addComponent<UIRoot>(), &timeScale, &rocket,
                                              scene.createObject("Field")->addComponent<Merger>()};
    ::testing::internal::CaptureStderr();
    // A null result is how the caller learns that there is no tutorial to wait for.
    EXPECT_EQ(LoadLevelTutorial(collaborators), nullptr);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("Tutorial: TutorialRocket has no _rocketPoint; the tutorial is skipped"), std::string::npos)
        << warning;
}

}  // namespace
}  // namespace game
