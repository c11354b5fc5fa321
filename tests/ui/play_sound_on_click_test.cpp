// A button's click sound: which source it plays on, and that it listens only
// while enabled. Clicks are raised on the button directly; the full touch
// path through the input modules is covered by the demo panel test.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/ui/button.h"
#include "engine/ui/play_sound_on_click.h"

namespace engine {
namespace {

// Raises clicks on a button and checks which audio source sounds, how many plays overlap and who
// is subscribed. The constructor adds a headless audio system first, then one object with a
// button, a source and the click component, which the tests share. No frames are run, so sounds
// already started do not advance between clicks.
class PlaySoundOnClickTest : public ::testing::Test {
protected:
    PlaySoundOnClickTest() {
        engine.addModule(std::make_unique<AudioSystem>(AudioSystemDef{.headless = true}));
        Object* o = engine.scenes().activeScene().createObject("Buy");
        button = o->addComponent<Button>();
        own = o->addComponent<AudioSource>();
        sound = o->addComponent<PlaySoundOnClick>();
        sound->clip = AudioClip::silent("tap", 0.5f);
    }

    Engine engine;
    Button* button = nullptr;
    AudioSource* own = nullptr;
    PlaySoundOnClick* sound = nullptr;
};

TEST_F(PlaySoundOnClickTest, PlaysOnTheNamedSourceElseOnItsOwn) {
    button->clicked.raise();
    EXPECT_TRUE(own->isPlaying());
    EXPECT_EQ(own->layeredPlaying(), 1) << "a one-shot, so quick taps overlap";
    button->clicked.raise();
    EXPECT_EQ(own->layeredPlaying(), 2);

    // Silenced first, so that its staying silent after the next click shows the sound went to the
    // named source alone.
    own->stop();
    AudioSource* shared = engine.scenes().activeScene().createObject("InterfaceSounds")->addComponent<AudioSource>();
    sound->source = shared;
    button->clicked.raise();
    EXPECT_TRUE(shared->isPlaying());
    EXPECT_FALSE(own->isPlaying());
}

TEST_F(PlaySoundOnClickTest, ListensOnlyWhileEnabled) {
    sound->setEnabled(false);
    button->clicked.raise();
    EXPECT_FALSE(own->isPlaying());
    // A disabled component must leave the click event altogether, not merely ignore it.
    EXPECT_EQ(button->clicked.subscriberCount(), 0u);

    sound->setEnabled(true);
    button->clicked.raise();
    EXPECT_TRUE(own->isPlaying());
    EXPECT_EQ(button->clicked.subscriberCount(), 1u) << "re-enabling must not subscribe twice";
}

TEST_F(PlaySoundOnClickTest, AMissingButtonOrSourceIsReportedOnceNotFatal) {
    testing::internal::CaptureStderr();
    // This object is never clicked, so the missing button has to be reported without one.
    engine.scenes().activeScene().createObject("Bare")->addComponent<PlaySoundOnClick>();
    Object* o = engine.scenes().activeScene().createObject("NoSource");
    Button* b = o->addComponent<Button>();
    // With a button and a clip in place, the source is the only thing missing.
    o->addComponent<PlaySoundOnClick>()->clip = sound->clip;
    b->clicked.raise();
    b->clicked.raise();
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Bare: no Button"), std::string::npos) << out;
    const auto first = out.find("NoSource: no AudioSource");
    EXPECT_NE(first, std::string::npos) << out;
    // Searching from just past the first match finds any second report, which the second click
    // would have caused.
    EXPECT_EQ(out.find("NoSource", first + 1), std::string::npos) << "reported once, not per click";
}

}  // namespace
}  // namespace engine
