// The boss introduction: started at the battle, it covers the screen, stops
// game time and hides the panels, plays in real time on the second camera
// with the roar in its authored order and the boss's bar hidden, and gives
// the game back (time running, the battle panel, the boss caption) at the
// moment the cover is closed again. Without a camera glide it skips straight
// back to the battle.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/camera/camera_movement.h"
#include "game/camera/cutscene_camera.h"
#include "game/camera/fade_screen.h"
#include "game/core/time_scale_system.h"
#include "game/enemies/boss/boss_introduction.h"
#include "game/enemies/boss/cutscene_manager.h"
#include "tests/game/boss/boss_fixture.h"

namespace game::testing {
namespace {

float TimeScale() { return engine::engineTime().timeScale(); }

// Wires by hand what a level file would: a boss and a player, the game camera on its rig, the
// second camera with its glide, the cover and the introduction itself. The tests then drive it
// through StartIntroduction or PlayShowBoss and read the results from the time scale, the panels
// asked for and the cover.
class BossIntroductionTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, StandingPlayerConfig());
        // The boss is 60 from the player and notices units only within 10, so the two start far
        // out of each other's reach.
        boss = AddBoss({0.f, 0.f, 60.f}, BossConfig());
        InitBattle({player}, 1);

        engine::Scene& scene = engine_.scenes().activeScene();
        engine::Object* rig = scene.createObject("Rig");
        gameCamera = rig->createChild("Camera")->addComponent<engine::Camera>();
        rigMovement = rig->addComponent<CameraMovement>();
        SetField(*rigMovement, "Camera", engine::Handle<engine::Camera>(gameCamera));

        engine::Object* second = scene.createObject("SecondCamera");
        second->setActive(false);
        second->addComponent<engine::Camera>()->depth = 1.f;
        auto glide = std::make_shared<engine::AnimatorController>();
        // The controller has the glide's trigger but no states to take it, so the trigger stays
        // readable once it has been set.
        glide->parameters.push_back({"MoveToBoss", engine::AnimatorParameterType::Trigger, 0.f});
        glideAnimator = second->addComponent<engine::Animator>();
        glideAnimator->setController(glide);
        cutsceneCamera = second->addComponent<CutsceneCamera>();
        SetField(*cutsceneCamera, "_animator", engine::Handle<engine::Animator>(glideAnimator));

        // Set up before they enter the scene, as a level file makes them.
        auto cover = std::make_unique<engine::Object>("Cover");
        coverImage = cover->createChild("Screen")->addComponent<engine::Image>();
        coverImage->color.a = 0.f;
        fade = cover->addComponent<FadeScreen>();
        SetField(*fade, "_image", engine::Handle<engine::Image>(coverImage));
        // Moving the pointer hands the object to the scene without moving the object itself, so
        // `coverImage` and `fade` stay valid.
        scene.addRoot(std::move(cover));

        auto intro = std::make_unique<engine::Object>("Introduction");
        cutscene = intro->addComponent<CutsceneManager>();
        SetField(*cutscene, "_mainCamera", engine::Handle<CameraMovement>(rigMovement));
        SetField(*cutscene, "_camera", engine::Handle<CutsceneCamera>(cutsceneCamera));
        SetField(*cutscene, "_fadeScreen", engine::Handle<FadeScreen>(fade));
        SetField(*cutscene, "_boss", engine::Handle<BossUnit>(boss));
        introduction = intro->addComponent<BossIntroduction>();
        SetField(*introduction, "_cutsceneManager", engine::Handle<CutsceneManager>(cutscene));
        SetField(*introduction, "_fadeScreen", engine::Handle<FadeScreen>(fade));
        scene.addRoot(std::move(intro));
        // The callback stores the cover's alpha at the very moment the game is given back. Read
        // later, it would already be clearing.
        introduction->Init(&timeScale, &ui, [this] {
            ++captions;
            coverAtCaption = fade->Alpha();
        });
        RunFrames(1);
    }
    void TearDown() override {
        // The time scale belongs to the engine-wide clock and not to this fixture. A test that
        // stops halfway through the introduction could leave it at 0, and the next test's game
        // time would stand still.
        engine::engineTime().setTimeScale(1.f);
        BossTest::TearDown();
    }
    // Frames until game time stops, at most `limit`.
    int FramesUntilPaused(int limit) {
        // Gives 0 if time is already stopped and `limit` if it does not stop, so callers compare
        // the result with an expected time.
        int frames = 0;
        while (TimeScale() > 0.f && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    TimeScaleSystem timeScale;
    BossUnit* boss = nullptr;
    engine::Camera* gameCamera = nullptr;
    CameraMovement* rigMovement = nullptr;
    engine::Animator* glideAnimator = nullptr;
    CutsceneCamera* cutsceneCamera = nullptr;
    engine::Image* coverImage = nullptr;
    FadeScreen* fade = nullptr;
    CutsceneManager* cutscene = nullptr;
    BossIntroduction* introduction = nullptr;
    int captions = 0;
    // Lies outside the 0 to 1 of an alpha, so a callback that did not run cannot pass for a cover
    // reading.
    float coverAtCaption = -1.f;
};

TEST_F(BossIntroductionTest, PlaysInRealTimeWhileGameTimeStandsStillAndGivesTheGameBackAtFullCover) {
    ASSERT_FALSE(cutsceneCamera->enabled()) << "kept off until it plays";
    introduction->StartIntroduction();
    // 1.3 s of battle, then 0.7 s of closing cover with every panel gone.
    RunSeconds(1.4f);
    ASSERT_FALSE(ui.panels.empty());
    EXPECT_EQ(ui.panels.back(), UIPanelType::None);
    EXPECT_GT(fade->Alpha(), 0.f);
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    // Counts on from the 1.4 s already run, so about 0.6 s should remain until the stop at 2 s.
    const int beforePause = FramesUntilPaused(300);
    EXPECT_NEAR(1.4f + static_cast<float>(beforePause) * FRAME, 2.f, 3 * FRAME);
    EXPECT_EQ(engine::Camera::main(), cutsceneCamera->object().getComponent<engine::Camera>());
    EXPECT_FALSE(gameCamera->enabled());
    EXPECT_FALSE(rigMovement->enabled());
    const double gameTime = engine::engineTime().time();
    int frames = 0;
    bool barHidden = true;
    while (TimeScale() == 0.f && frames < 600) {
        // Checked before every frame of the pause, and one sight of the bar is enough to make the
        // result false. The frame count below also shows that the loop really ran.
        barHidden = barHidden && !boss->HealthBar()->object().activeSelf();
        RunFrames(1);
        ++frames;
    }
    // 0.8 + 0.2 + 2 + 0.4 s of real time, while game time stood still.
    EXPECT_NEAR(static_cast<float>(frames) * FRAME, 3.4f, 4 * FRAME);
    // Exact equality is meant: not one frame of the pause, including the one that ends it, may add
    // to game time.
    EXPECT_DOUBLE_EQ(engine::engineTime().time(), gameTime);
    EXPECT_TRUE(barHidden);
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    EXPECT_EQ(ui.panels.back(), UIPanelType::BattleState);
    EXPECT_EQ(captions, 1);
    EXPECT_FLOAT_EQ(coverAtCaption, 1.f) << "the game comes back under a full cover";
    EXPECT_TRUE(boss->HealthBar()->object().activeSelf());
    EXPECT_EQ(engine::Camera::main(), gameCamera);
    EXPECT_TRUE(rigMovement->enabled());
    EXPECT_FALSE(cutsceneCamera->object().activeSelf());
    RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.f);
    EXPECT_FALSE(coverImage->touchTarget) << "a clear cover takes no touches";
}

// Plays the scene twice on the same objects, once in each order, calling the cutscene directly so
// that the times count from its start and not from the battle's.
TEST_F(BossIntroductionTest, TheRoarComesInItsAuthoredOrder) {
    // Seconds of the introduction at which the animation has started (and
    // the sound, in the other order, not yet).
    for (bool animationFirst : {false, true}) {
        SCOPED_TRACE(animationFirst ? "animation first" : "sound first");
        SetField(*cutscene, "_isAnimationFirst", animationFirst);
        // Game time is stopped by hand, since the introduction that would stop it is not used
        // here. The roar must still come, which shows that its waits run in real time.
        engine::engineTime().setTimeScale(0.f);
        cutscene->PlayShowBoss(nullptr);
        EXPECT_TRUE(glideAnimator->getBool(engine::Animator::paramId("MoveToBoss")));
        // The roar's animation is due at 0.2 s when it goes first and at 1.0 s when the sound
        // does. The check falls 0.05 s before that moment, and the next one 0.05 s after it.
        RunSeconds(animationFirst ? 0.15f : 0.95f);
        EXPECT_FALSE(TriggerPending(*boss, "Roar"));
        RunSeconds(0.1f);
        EXPECT_TRUE(TriggerPending(*boss, "Roar")) << "at " << (animationFirst ? "0.2 s" : "1.0 s");
        // Lets the rest of the scene play out, so that nothing left over from this pass runs into
        // the next.
        RunSeconds(4.f);
        // No state takes the trigger, so without this reset the second pass would find the roar
        // already pending at its first check.
        boss->BossAnimator()->resetTrigger(engine::Animator::paramId("Roar"));
    }
}

TEST_F(BossIntroductionTest, WithoutACameraGlideItSkipsToTheBattle) {
    // Taking the controller away is what leaves the second camera without a glide.
    glideAnimator->setController(nullptr);
    introduction->StartIntroduction();
    int frames = 0;
    // Waits for the callback and not for game time to stop, because here the game may be given
    // back without a pause lasting from one frame to the next. The 2 s are the 1.3 s of battle and
    // the 0.7 s of closing cover.
    while (captions == 0 && frames < 300) {
        RunFrames(1);
        ++frames;
    }
    ASSERT_EQ(captions, 1);
    EXPECT_NEAR(static_cast<float>(frames) * FRAME, 2.f, 3 * FRAME) << "given back as soon as it would start";
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    // The same end state as after a full introduction: the battle panel is asked for, the game
    // camera is on and the second one is off.
    EXPECT_EQ(ui.panels.back(), UIPanelType::BattleState);
    EXPECT_TRUE(gameCamera->enabled());
    EXPECT_FALSE(cutsceneCamera->object().activeSelf());
    RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.f) << "the cover clears";
}

}  // namespace
}  // namespace game::testing
