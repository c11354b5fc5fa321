// Sources, the mixer and the listener on the simulated backend, and the
// SDL_mixer backend on SDL's dummy driver, long clips decoded aside.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/audio/audio.h"

namespace engine {
namespace {

// The headless flag chooses the backend: simulated by default, a real one when a derived fixture
// passes false. The engine owns the audio module, and audio is only a plain pointer to it.
class AudioTest : public ::testing::Test {
protected:
    explicit AudioTest(bool headless = true) {
        AudioSystemDef def;
        def.headless = headless;
        // The layering test counts on this pool size of three.
        def.layeredVoices = 3;
        audio = engine.addModule(std::make_unique<AudioSystem>(def));
    }
    AudioSource* source() { return engine.scenes().activeScene().createObject("Sound")->addComponent<AudioSource>(); }
    void run(float seconds, float step = 0.1f) {
        // The small margin absorbs rounding in the summed steps; without it a sum landing just
        // under the target would run one frame too many. run(0.4f) makes four frames.
        for (float t = 0; t < seconds - 1e-4f; t += step) engine.runFrame(step);
    }

    Engine engine;
    AudioSystem* audio = nullptr;
    AudioClipPtr half = AudioClip::silent("half", 0.5f);
};

TEST_F(AudioTest, SimulatedPlaybackLastsTheClipLengthInFrameTime) {
    ASSERT_TRUE(audio->simulated());
    AudioSource* s = source();
    s->setClip(half);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    // After 0.4 seconds the half-second clip is still going; another 0.2 takes it past its end.
    run(0.4f);
    EXPECT_TRUE(s->isPlaying());
    run(0.2f);
    EXPECT_FALSE(s->isPlaying());

    s->setLoop(true);
    s->play();
    run(2.f);
    EXPECT_TRUE(s->isPlaying()) << "a looping clip plays until stopped";
    s->stop();
    EXPECT_FALSE(s->isPlaying());

    // Paused game time does not pause sound, as on a device.
    s->setLoop(false);
    s->play();
    engine.time().setTimeScale(0.f);
    run(0.6f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LayeredPlaysOverlapAndTheOldestIsCutWhenThePoolIsFull) {
    AudioSource* s = source();
    s->setClip(half);
    s->play();
    s->playOneShot(half);
    s->playOneShot(half);
    EXPECT_EQ(s->layeredPlaying(), 2);
    s->play();  // restarting the own voice leaves the layered plays alone
    EXPECT_EQ(s->layeredPlaying(), 2);

    // The pool is shared between sources. The first source holds two layered plays, the long clip
    // fills the third place, and the next play pushes out the first source's oldest. A source's
    // own voice does not count towards the pool.
    AudioSource* other = source();
    other->playOneShot(AudioClip::silent("long", 5.f));
    other->playOneShot(half);  // the pool of 3 is full: the oldest play is cut
    EXPECT_EQ(s->layeredPlaying(), 1);
    EXPECT_EQ(other->layeredPlaying(), 2);
    // 0.6 seconds outlasts the half-second clips, including the restarted own voice, but not the
    // five-second one.
    run(0.6f);
    EXPECT_EQ(other->layeredPlaying(), 1);
    EXPECT_FALSE(s->isPlaying());

    other->object().setActive(false);  // disabling stops and frees its voices
    EXPECT_FALSE(other->isPlaying());
}

TEST_F(AudioTest, VolumeMasterDecibelsAndListenerMultiply) {
    struct Case {
        float decibels, listener, volume, heard;
    };
    // Decibels become a factor of 10^(dB/20), multiplied by listener and source volume: -60 dB
    // with volume 0.5 gives 0.001 * 0.5 = 0.0005. At -80 dB the formula would give 0.0001, which
    // the tolerance would reject, so that level must be full silence. Gains above 0 dB count as 1.
    const Case cases[] = {
        {0.f, 1.f, 1.f, 1.f},     {-20.f, 1.f, 1.f, 0.1f}, {-60.f, 1.f, 0.5f, 0.0005f},
        {0.f, 0.5f, 0.5f, 0.25f}, {-80.f, 1.f, 1.f, 0.f},  {30.f, 1.f, 0.5f, 0.5f},  // never amplified
    };
    AudioSource* s = source();
    s->setClip(half);
    s->setLoop(true);
    s->play();
    for (const Case& c : cases) {
        ASSERT_TRUE(audio->mixer().setFloat(AudioMixer::kMasterVolume, c.decibels));
        audio->setListenerVolume(c.listener);
        s->setVolume(c.volume);
        EXPECT_NEAR(s->effectiveVolume(), c.heard, 1e-5f) << c.decibels << " dB";
        EXPECT_NEAR(s->voiceVolume(), c.heard, 1e-5f) << "the playing voice follows at once";
    }
    float stored = 0;
    ASSERT_TRUE(audio->mixer().getFloat("MasterVolume", stored));
    EXPECT_FLOAT_EQ(stored, 30.f) << "the parameter keeps what was set";
    EXPECT_FALSE(audio->mixer().setFloat("Music", -10.f)) << "only exposed parameters exist";
}

TEST_F(AudioTest, ClipsLoadByNameOnceAndMissingOnesAreNull) {
    AudioClipLibrary library(GENERATED_AUDIO_DIR);
    AudioClipPtr click = library.get("ui_default_button");
    ASSERT_NE(click, nullptr);
    EXPECT_GT(click->length(), 0.f);
    // Comparing pointers shows that the second request returns the same clip instead of loading it
    // again.
    EXPECT_EQ(library.get("ui_default_button"), click);
    EXPECT_EQ(library.get("no_such_sound"), nullptr);
}

class MixerBackendTest : public AudioTest {
protected:
    // The comma expression sets the variable while the base constructor's argument is being
    // evaluated, so SDL sees the dummy driver before AudioTest creates the audio system. Its
    // result, false, turns headless off.
    MixerBackendTest() : AudioTest((setenv("SDL_AUDIODRIVER", "dummy", 1), false)) {}
};

TEST_F(MixerBackendTest, OpensOnTheDummyDriverAndPlays) {
    EXPECT_STREQ(audio->backendName(), "sdl_mixer");
    AudioSource* s = source();
    s->setClip(AudioClipLibrary::shared().get("music_merge"));
    ASSERT_NE(s->clip(), nullptr);
    s->setVolume(0.5f);
    s->play();
    s->playOneShot(AudioClipLibrary::shared().get("ui_default_button"));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->voiceVolume(), 0.5f, 1e-6f);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
}

// Both sources use the same long clip, and one is stopped before its decoding can lead to sound.
// Both loop, so a play that wrongly survived the stop would not simply run out before the count.
TEST_F(MixerBackendTest, ALongClipSoundsOnceDecodedAndAStopWhileDecodingHolds) {
    AudioSource *stopped = source(), *music = source();
    for (AudioSource* s : {stopped, music}) {
        s->setClip(AudioClipLibrary::shared().get("music_merge"));
        ASSERT_NE(s->clip(), nullptr);
        s->setLoop(true);
    }
    stopped->play();
    stopped->stop();
    EXPECT_FALSE(stopped->isPlaying());
    music->play();
    EXPECT_TRUE(music->isPlaying()) << "a clip being decoded counts as playing";
    // Mix_Playing(-1) counts the sounding channels. No frame has run yet, so the result is zero
    // however fast the worker is.
    EXPECT_EQ(Mix_Playing(-1), 0) << "a long clip sounds only once decoded, from a frame's start";
    // The decoding ends on a worker: wait for it, however long a loaded machine takes.
    for (int frame = 0; frame < 6000 && Mix_Playing(-1) == 0; ++frame) {
        engine.runFrame(1.f / 60.f);
        if (Mix_Playing(-1) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Mix_Playing(-1), 1) << "the play stopped while its clip was decoded never sounds";
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace engine
