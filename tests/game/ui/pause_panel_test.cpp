// The pause screen and the cheats screen in the shipped interface root,
// driven by taps: game time stopped and given back, controls locked while
// the body slides in, the two switches stored at once and shown by the next
// level's screen, restart behind the curtain, the hidden way to the cheats
// and what they change; offscreen pictures of both screens; and the
// developers' speed key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/platform/input/input.h"
#include "engine/platform/prefs/prefs_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_renderer.h"
#include "game/core/time_scale_system.h"
#include "game/feedback/audio_container.h"
#include "game/feedback/audio_system.h"
#include "game/feedback/vibration_system.h"
#include "game/progress/prefs_container.h"
#include "game/ui/cheats_panel.h"
#include "game/ui/curtain.h"
#include "game/ui/extensions.h"
#include "game/ui/keyboard_cheats.h"
#include "game/ui/pause_panel.h"
#include "tests/support/offscreen_gl.h"
#include "ui_fixture.h"

namespace game::testing {
namespace {

// A tap here becomes a screen position and a few pointer states, which the interface input reads
// during the following frames; the tests then look at the shown panel, the time scale, the stored
// switches and the sounds played. A new level is a new root with new sound and vibration systems,
// while the audio container, the curtain and the time scale system stay for the whole test. Frames
// have a fixed length and go on while game time is stopped, so animations on real time still
// finish during a pause. The last test needs none of this and drives a key on a bare engine.
constexpr glm::ivec2 kScreen{540, 960};
constexpr float kFrame = 0.02f;

class PauseTest : public UiTest {
protected:
    // The order matters. The audio module is added before the container is initialised, and the
    // container, the curtain and the board must exist before BuildLevel hands them to a new root.
    void SetUp() override {
        UiTest::SetUp();
        engine_.addModule(std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.headless = true}));
        // The module gets the pointer through this function, so a test makes a touch by changing
        // pointer_ before it runs a frame.
        engine_.addModule(std::make_unique<engine::UiInput>())->setSource([this] { return pointer_; });
        container = engine_.instantiate(library->loadTemplate("audio/audio_container.json")->root())
                        ->getComponent<AudioContainer>();
        container->Init();
        curtain = engine_.instantiate(library->loadTemplate("core/curtain.json")->root())->getComponent<Curtain>();
        curtain->SetActiveCurtain(false, {});  // open, as on the board
        BuildBoard(4, 2, 1);
        BuildLevel();
    }
    void TearDown() override {
        // The switch is static and would otherwise stay on for the next test, where the hidden
        // button has to do nothing.
        CheatsPanel::SetCheatsEnabledForRun(false);
        UiTest::TearDown();
    }

    // A level's interface with the systems of a new run read from the store,
    // as the next level or the next start builds it.
    void BuildLevel() {
        // The old root must be gone before the systems below are replaced, because it was given
        // plain pointers to them. On the first call there is no root yet and nothing to destroy.
        if (root) {
            engine_.destroy(&root->object());
            engine_.flushDestroyed();
        }
        vibration = std::make_unique<VibrationSystem>();
        sound = std::make_unique<AudioSystem>(container);
        // The callback fills in the systems the root is built with. The sound system is passed
        // twice, under two members, and the root owns none of these objects.
        BuildRoot([this](UISystems& systems) {
            systems.timeScaleSystem = &timeScale;
            systems.vibrationSystem = vibration.get();
            systems.audioSystem = sound.get();
            systems.sounds = sound.get();
            systems.curtain = curtain;
        });
        // Fetched again after each build, since the panel belongs to the root and the earlier
        // pointer died with the old one.
        pause = &root->GetPanel<PausePanel>();
        Run(1.f);  // the merge panel's entrance
    }

    // Counts real frame time, so it ends even at time scale 0. The small margin keeps a rounding
    // error in the sum from adding a frame: 0.7 s gives 35 frames.
    void Run(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) engine_.runFrame(kFrame);
    }
    // A touch that goes down and comes up on the element's centre, after a
    // frame that lays out what the last one showed.
    void Tap(const std::string& path) {
        // A tap runs three frames in all, 0.06 s, which matters where a test counts time.
        engine_.runFrame(kFrame);
        glm::vec2 corners[4];
        Get<engine::RectTransform>(path).screenCorners(corners);
        // Corners 0 and 2 lie opposite each other, so half their sum is the centre.
        pointer_.position = (corners[0] + corners[2]) * 0.5f;
        pointer_.pressed = pointer_.held = true;
        engine_.runFrame(kFrame);
        // Released is set for a single frame and then cleared, so that later frames do not see the
        // same touch come up again.
        pointer_.pressed = pointer_.held = false;
        pointer_.released = true;
        engine_.runFrame(kFrame);
        pointer_.released = false;
    }
    // Opens the pause screen from the board and waits out its slide.
    void OpenPause() {
        Tap("MergePanel/PauseButton");
        // A failed ASSERT returns from this helper, which is why it has to return void.
        ASSERT_EQ(root->CurrentPanelType(), UIPanelType::Pause);
        Run(0.7f);
    }
    // The count runs on through a test, so the tests compare two readings and not a total.
    int Clicks() const { return container->Played(AudioType::UI_DefaultButton).Plays; }
    std::string Sprite(const std::string& path) { return Get<engine::Image>(path).sprite; }

    engine::PointerState pointer_{.screenSize = kScreen};
    TimeScaleSystem timeScale;
    std::unique_ptr<VibrationSystem> vibration;
    std::unique_ptr<AudioSystem> sound;
    AudioContainer* container = nullptr;
    Curtain* curtain = nullptr;
    PausePanel* pause = nullptr;
};

TEST_F(PauseTest, PauseStopsGameTimeAndContinueGivesBackTheSpeedOfBefore) {
    // A speed other than 1 shows that Continue restores the earlier value and does not just set
    // normal speed.
    engine_.time().setTimeScale(2.f);
    bool waited = false;
    // The flag is passed as a parameter and not captured: the lambda object is gone after this
    // statement, while the coroutine lives on and would read its captures through it. The
    // reference stays in use until the wait ends, so the flag must live that long.
    engine_.routines().start(nullptr, [](bool& done) -> engine::Routine {
        co_await engine::wait::seconds(1.2f);
        done = true;
    }(waited));
    sound->PlayBackgroundMusic(MusicType::Merge);
    Run(0.3f);  // a third of the wait, in game time at double speed
    const float musicLevel = container->MusicSource()->volume();

    Tap("MergePanel/PauseButton");
    ASSERT_EQ(root->CurrentPanelType(), UIPanelType::Pause);
    EXPECT_EQ(engine_.time().timeScale(), 0.f);
    EXPECT_FLOAT_EQ(container->MusicSource()->volume(), musicLevel * 0.5f) << "the music is halved while paused";
    Tap("PausePanel/Panel/Continue");
    EXPECT_EQ(root->CurrentPanelType(), UIPanelType::Pause) << "no control works before the slide has ended";
    EXPECT_FALSE(Get<engine::CanvasGroup>("PausePanel").interactable);

    // Three seconds would more than cover the rest of the wait if it ran on real time, and they
    // are long enough for the slide and the fade, which do.
    Run(3.f);
    EXPECT_FALSE(waited) << "a routine waiting on game time does not advance";
    EXPECT_TRUE(Get<engine::CanvasGroup>("PausePanel").interactable);
    EXPECT_NEAR(Extensions::GetTransparency(Get<engine::Image>("PausePanel/Background")), 0.627f, 0.01f)
        << "the backdrop fades in on real time to its authored alpha";

    const int clicks = Clicks();
    Tap("PausePanel/Panel/Continue");
    EXPECT_EQ(root->CurrentPanelType(), UIPanelType::MergeState);
    EXPECT_EQ(engine_.time().timeScale(), 2.f);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_FLOAT_EQ(container->MusicSource()->volume(), 0.55f) << "the piece's own level comes back";
    // At double speed 0.2 s adds 0.4 s of game time. This first stretch must leave the wait short
    // of its 1.2 s, and the second must carry it past.
    Run(0.2f);
    EXPECT_FALSE(waited);
    Run(0.2f);
    EXPECT_TRUE(waited) << "the wait goes on where it stopped";
}

TEST_F(PauseTest, TheSwitchesAreStoredAtOnceAndTheNextLevelShowsThem) {
    OpenPause();
    EXPECT_EQ(Sprite("PausePanel/Panel/Sound/Icon"), "sound_on");
    EXPECT_EQ(Sprite("PausePanel/Panel/Vibration/Icon"), "vibration_on");
    int clicks = Clicks();
    Tap("PausePanel/Panel/Sound");
    // Read while the screen is still open: the tap itself has to store the switch, not the closing
    // of the panel.
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::IS_USE_AUDIO), 0);
    EXPECT_FALSE(sound->IsUseAudio());
    EXPECT_EQ(engine::AudioSystem::current()->listenerVolume(), 0.f) << "muted at once";
    EXPECT_EQ(Clicks(), clicks) << "switching sound off is not heard";
    EXPECT_EQ(Sprite("PausePanel/Panel/Sound/Icon"), "sound_off");
    Tap("PausePanel/Panel/Vibration");
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::IS_USE_VIBRO), 0);
    EXPECT_FALSE(vibration->IsVibrationActive());
    EXPECT_EQ(Sprite("PausePanel/Panel/Vibration/Icon"), "vibration_off");

    BuildLevel();  // a new run reads both from the store
    EXPECT_FALSE(sound->IsUseAudio());
    OpenPause();
    EXPECT_EQ(Sprite("PausePanel/Panel/Sound/Icon"), "sound_off");
    EXPECT_EQ(Sprite("PausePanel/Panel/Vibration/Icon"), "vibration_off");
    // Read again after the pause screen was opened, so only the tap on the switch falls between
    // the two readings.
    clicks = Clicks();
    Tap("PausePanel/Panel/Sound");
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::IS_USE_AUDIO), 1);
    EXPECT_EQ(Clicks(), clicks + 1) << "switching sound on is heard";
    EXPECT_EQ(Sprite("PausePanel/Panel/Sound/Icon"), "sound_on");
    Tap("PausePanel/Panel/Vibration");
    EXPECT_TRUE(vibration->IsVibrationActive());
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::IS_USE_VIBRO), 1);
}

TEST_F(PauseTest, RestartGivesTimeBackAndReloadsOnceBehindTheClosedCurtain) {
    OpenPause();
    Tap("PausePanel/Panel/Restart");
    // The second tap comes while the curtain is still closing. Comparing the whole list below
    // proves that it caused no second load.
    Tap("PausePanel/Panel/Restart");
    EXPECT_EQ(engine_.time().timeScale(), 1.f) << "time runs again, so the curtain closes at its speed";
    EXPECT_TRUE(loads.empty()) << "the load waits for the curtain";
    Run(0.6f);
    EXPECT_EQ(loads, std::vector<LevelLoadType>{LevelLoadType::ReloadLevel});
    const engine::Object* screen = curtain->object().findChild("Screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(Extensions::GetTransparency(*screen->getComponent<engine::Image>()), 1.f);
}

TEST_F(PauseTest, TheHiddenButtonOpensTheCheatsOnlyWhenTheyAreOn) {
    OpenPause();
    Tap("PausePanel/Panel/CheatsActivator");
    EXPECT_EQ(root->CurrentPanelType(), UIPanelType::Pause) << "off for players";
    Tap("PausePanel/Panel/Continue");

    // Turned on before the level is built, so the new interface starts its life with the cheats
    // allowed.
    CheatsPanel::SetCheatsEnabledForRun(true);
    BuildLevel();
    OpenPause();
    Tap("PausePanel/Panel/CheatsActivator");
    ASSERT_EQ(root->CurrentPanelType(), UIPanelType::Cheats);
    const int money0 = money->CurrentMoney();
    // Read once the cheats screen is open. Four taps follow, two for money, one for speed and one
    // to close, and the count must not move.
    const int clicks = Clicks();
    Tap("CheatsPanel/Panel/Money1000");
    Tap("CheatsPanel/Panel/Money10000");
    EXPECT_EQ(money->CurrentMoney(), money0 + 11000);
    Tap("CheatsPanel/Panel/Speed3");
    EXPECT_EQ(engine_.time().timeScale(), 0.f) << "the speed is the one the game resumes at";
    Tap("CheatsPanel/Panel/Close");
    EXPECT_EQ(Clicks(), clicks) << "the cheats make no sound";
    EXPECT_EQ(root->CurrentPanelType(), UIPanelType::MergeState) << "back to the screen before the pause";
    EXPECT_EQ(engine_.time().timeScale(), 3.f);

    // A plain pause without the cheats shows that 3 has become the speed the game runs at, which
    // the next pause saves and gives back.
    OpenPause();
    Tap("PausePanel/Panel/Continue");
    EXPECT_EQ(engine_.time().timeScale(), 3.f) << "a pause keeps the chosen speed";
    OpenPause();
    Tap("PausePanel/Panel/CheatsActivator");
    Tap("CheatsPanel/Panel/Speed1");
    Tap("CheatsPanel/Panel/Close");
    EXPECT_EQ(engine_.time().timeScale(), 1.f);
}

// One context for the whole run, kept until exit: the interface renderer
// releases its GL objects when the fixture's engine goes.
testsupport::OffscreenGl& Frame() {
    // Made on the first call and never deleted, so no destructor runs at exit. The size is set
    // only when the context came up; otherwise the error text is left for SetUp to report.
    static testsupport::OffscreenGl* frame = [] {
        auto* made = new testsupport::OffscreenGl();
        if (made->error().empty()) made->resize(kScreen);
        return made;
    }();
    return *frame;
}

class PauseScreenshotTest : public PauseTest {
protected:
    // The context is made and checked before anything else, so without OpenGL the test is skipped
    // before a level is built. The renderer comes last, which spares drawing the frames that the
    // base SetUp runs. The engine owns it, and the member is a plain pointer.
    void SetUp() override {
        if (!Frame().error().empty()) GTEST_SKIP() << "no OpenGL context: " << Frame().error();
        PauseTest::SetUp();
        renderer = engine_.addModule(std::make_unique<engine::UiRenderer>());
    }
    // The clear must come before the frame, because the interface is drawn over it, and the pixels
    // are read right after. A picture also moves the animations on by one frame.
    std::vector<std::uint8_t> Shoot(const std::string& name) {
        Frame().clear({0.42f, 0.62f, 0.36f, 1.f});  // a board-coloured stand-in for the 3D view
        engine_.runFrame(kFrame);
        auto pixels = Frame().read();
        testsupport::writeScreenshot("game_ui", name, pixels, kScreen);
        // The message is evaluated only when the check fails, so taking the first problem from the
        // set is valid there even though the set is normally empty.
        EXPECT_TRUE(renderer->problems().empty()) << *renderer->problems().begin();
        return pixels;
    }
    // The offset is in screen pixels from the element's centre and lets a sample keep clear of
    // what is drawn in the middle. For an element centred at x 270, an offset of -120 reads column
    // 150.
    glm::ivec3 PixelOf(const std::vector<std::uint8_t>& pixels, const std::string& path, glm::ivec2 offset = {}) {
        glm::vec2 c[4];
        Get<engine::RectTransform>(path).screenCorners(c);
        return glm::ivec3(testsupport::pixelAt(pixels, kScreen, glm::ivec2((c[0] + c[2]) * 0.5f) + offset));
    }

    engine::UiRenderer* renderer = nullptr;
};

TEST_F(PauseScreenshotTest, PauseAndCheatsScreens) {
    OpenPause();
    auto pixels = Shoot("pause_panel_540x960.png");
    // A corner pixel lies away from the panel's body. The cleared green of 0.62 is about 158 of
    // 255, so a value under 80 means that at least about half of it has been covered.
    const glm::ivec3 corner = glm::ivec3(testsupport::pixelAt(pixels, kScreen, {4, 4}));
    EXPECT_LT(corner.y, 80) << "the backdrop dims the board";
    const glm::ivec3 resume = PixelOf(pixels, "PausePanel/Panel/Continue", {-120, 0});
    // The colours are compared by the distance between two channels and not by exact values, so
    // small differences in shading do not fail the test.
    EXPECT_GT(resume.y, resume.x + 40) << "the continue button is green";
    const glm::ivec3 restart = PixelOf(pixels, "PausePanel/Panel/Restart", {-120, 0});
    EXPECT_GT(restart.x, restart.z + 80) << "the restart button is orange";

    Tap("PausePanel/Panel/Sound");
    Tap("PausePanel/Panel/Vibration");
    Shoot("pause_panel_switches_off_540x960.png");

    CheatsPanel::SetCheatsEnabledForRun(true);
    BuildLevel();
    OpenPause();
    Tap("PausePanel/Panel/CheatsActivator");
    ASSERT_EQ(root->CurrentPanelType(), UIPanelType::Cheats);
    pixels = Shoot("cheats_panel_540x960.png");
    const glm::ivec3 close = PixelOf(pixels, "CheatsPanel/Panel/Close", {-110, 0});
    EXPECT_GT(close.y, close.x + 40);
}

TEST(KeyboardCheatsTest, SpaceSwitchesBetweenNormalAndFastTime) {
    engine::Engine engine;
    auto* input = engine.addModule(std::make_unique<engine::Input>());
    engine.scenes().activeScene().createObject("Cheats")->addComponent<KeyboardCheats>();
    // Returns the speed after a full press. The frame with the key up is needed so that the next
    // call is a new press and not a key still held.
    auto press = [&] {
        input->keyDown("Space");
        engine.runFrame(kFrame);
        input->keyUp("Space");
        engine.runFrame(kFrame);
        return engine.time().timeScale();
    };
    EXPECT_EQ(press(), 5.f);
    EXPECT_EQ(press(), 1.f);
    engine.time().setTimeScale(3.f);  // the cheats screen's triple speed
    // From 3 the key goes to 5 just as it does from 1, and the press after that gives 1: the
    // earlier speed of 3 is not remembered.
    EXPECT_EQ(press(), 5.f);
    EXPECT_EQ(press(), 1.f);
}

}  // namespace
}  // namespace game::testing
