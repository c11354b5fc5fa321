// The sound container from its shipped template on the simulated audio
// backend, and the sound switch of AudioSystem: which clip each type plays,
// overlapping and dropped plays, the music fades on game time, the master
// level, and sounds or pieces that are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/feedback/audio_container.h"
#include "game/feedback/audio_system.h"
#include "game/progress/prefs_container.h"
#include "tests/support/fixture_helpers.h"
#include "tests/support/temp_prefs.h"

namespace game {
namespace {

using testsupport::SetField;

// Steps an engine with a headless audio module in fixed frames of 0.02 s and reads the outcome
// from the container's play records, its music source and the mixer. Most tests instantiate the
// shipped template and call the container directly, then let Run advance the fades. The sound
// switch is tested through AudioSystem, which takes its state from the preference store the
// fixture opens and passes it on to the container's master level. The last test fills a container
// by hand, so its lists must be set before Init.
constexpr float kFrame = 0.02f;

class AudioTest : public ::testing::Test {
protected:
    // The engine owns the module; the fixture keeps a plain pointer to read the mixer and the
    // listener volume.
    AudioTest() {
        audio = engine_.addModule(std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.headless = true}));
    }

    // The shipped container, made and initialised as start-up does.
    AudioContainer& ShippedContainer() {
        engine::ContentLibrary& library = engine::installContent(engine_, testsupport::ContentRoot());
        const auto prefab = library.loadTemplate("audio/audio_container.json");
        EXPECT_NE(prefab, nullptr);
        // A template that loads with reported issues fails here, before any sound is judged.
        EXPECT_EQ(library.issueCount(), 0u);
        auto* container = engine_.instantiate(prefab->root())->getComponent<AudioContainer>();
        container->Init();
        return *container;
    }

    void Run(float seconds) {
        // The small margin absorbs rounding in the summed steps: 0.3 s must give 15 frames, and a
        // sum just below 0.3 would otherwise add a sixteenth.
        for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) engine_.runFrame(kFrame);
    }

    float MasterDecibels() const {
        float decibels = 0.f;
        // The lookup fails if the mixer does not know the parameter, so a wrong name is not
        // mistaken for a level of 0 dB.
        EXPECT_TRUE(audio->mixer().getFloat(AudioContainer::MASTER_VOLUME_PARAM, decibels));
        return decibels;
    }

    // Declared before the engine, so the store is open before the engine exists and closes after
    // it is gone.
    testsupport::TempPrefs prefs_{"audio_test"};
    engine::Engine engine_;
    engine::AudioSystem* audio = nullptr;
};

TEST_F(AudioTest, ShippedContainerPlaysAClipForEveryTypeAndPieceAndTheMergeChimeClimbs) {
    ::testing::internal::CaptureStderr();
    AudioContainer& container = ShippedContainer();
    for (const auto& [type, name] : enumNames(AudioType{})) {
        if (type == AudioType::None) continue;
        // Walking the enum means a type added later without a clip in the template fails here.
        container.PlaySound(type, true);
        const auto played = container.Played(type);
        EXPECT_EQ(played.Plays, 1) << name;
        EXPECT_NE(played.LastClip, nullptr) << name;
    }
    for (const auto& [type, name] : enumNames(MusicType{})) {
        container.PlayMusic(type);
        ASSERT_NE(container.MusicSource()->clip(), nullptr) << name;
        EXPECT_TRUE(container.MusicSource()->isPlaying()) << name;
    }
    // Each PlayMusic replaces the clip on the one music source, so the last piece of the enum
    // remains.
    EXPECT_EQ(container.MusicSource()->clip()->name(), "music_battle");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "every clip of the template exists";

    // The grade made picks the chime; grades past the last take the highest.
    const std::vector<std::pair<int, std::string>> chimes = {
        {0, "other_merge"}, {1, "other_merge_1"}, {5, "other_merge_5"}, {9, "other_merge_9"}, {14, "other_merge_9"}};
    // Grade 0 has the clip without a suffix and grade 14 is held at 9. The plays are layered, so a
    // chime still sounding does not block the next.
    for (const auto& [grade, clip] : chimes) {
        container.PlaySoundVariant(AudioType::Other_Merge, true, grade);
        EXPECT_EQ(container.Played(AudioType::Other_Merge).LastClip->name(), clip) << grade;
    }
}

TEST_F(AudioTest, PlainPlaysOfATypeAreDroppedWhileItSoundsLayeredOnesOverlap) {
    AudioContainer& container = ShippedContainer();
    container.PlaySound(AudioType::UI_Win, false);
    container.PlaySound(AudioType::UI_Win, false);
    EXPECT_EQ(container.Played(AudioType::UI_Win).Plays, 1) << "the second request of the frame is dropped";
    container.PlaySound(AudioType::UI_DefaultButton, true);
    container.PlaySound(AudioType::UI_DefaultButton, true);
    EXPECT_EQ(container.Played(AudioType::UI_DefaultButton).Plays, 2);
    // Each type plays through a child object of its own, named after the type, so layered plays
    // can be counted per type.
    const auto* buttonSource = container.object().findChild("Sound UI_DefaultButton");
    ASSERT_NE(buttonSource, nullptr);
    EXPECT_EQ(buttonSource->getComponent<engine::AudioSource>()->layeredPlaying(), 2);

    Run(2.5f);  // the win jingle has ended
    container.PlaySound(AudioType::UI_Win, false);
    // The first play and this one; the dropped request was not counted.
    EXPECT_EQ(container.Played(AudioType::UI_Win).Plays, 2);
}

TEST_F(AudioTest, MusicFadesInAndOutOnGameTime) {
    AudioContainer& container = ShippedContainer();
    const engine::AudioSource& music = *container.MusicSource();
    container.PlayMusic(MusicType::Merge);
    // No frame has run since PlayMusic, so this is the volume the call itself sets.
    EXPECT_LT(music.volume(), 0.1f) << "the fade starts from silence";
    Run(0.3f);
    EXPECT_GT(music.volume(), 0.1f);
    EXPECT_LT(music.volume(), 0.55f);
    // Now 0.6 s in total, past the end of the fade, so the volume must rest exactly on the piece's
    // level.
    Run(0.3f);
    EXPECT_FLOAT_EQ(music.volume(), 0.55f) << "the piece's authored level after about half a second";

    bool stopped = false;
    // The first argument is the delay in seconds before the fade-out begins; the callback runs
    // once the music has stopped.
    container.StopMusic(1.f, [&] { stopped = true; });
    Run(0.9f);
    EXPECT_FLOAT_EQ(music.volume(), 0.55f) << "the fade-out waits its delay";
    Run(0.3f);  // 1.2 s
    EXPECT_GT(music.volume(), 0.f);
    EXPECT_LT(music.volume(), 0.5f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(stopped);
    Run(0.4f);  // 1.6 s
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(stopped);

    // Stopped game time stops a fade.
    container.PlayMusic(MusicType::Battle);
    // Frames still run at scale 0, but game time stands still, so a fade driven by real time would
    // be finished after this second.
    engine_.time().setTimeScale(0.f);
    Run(1.f);
    EXPECT_LT(music.volume(), 0.1f);
    engine_.time().setTimeScale(1.f);
    Run(0.6f);
    // Battle has its own level, 0.6 against 0.55 for Merge, so the fade's target comes from the
    // piece.
    EXPECT_FLOAT_EQ(music.volume(), 0.6f);

    // A new piece ends a fade-out on its way, so it neither stops the new
    // piece nor runs its callback.
    stopped = false;
    // With no delay the fade-out is already under way after 0.1 s when the next piece starts.
    container.StopMusic(0.f, [&] { stopped = true; });
    Run(0.1f);
    container.PlayMusic(MusicType::Merge);
    // Long enough for the old fade-out to have ended, so a surviving one would show as stopped
    // music or a set flag.
    Run(1.f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.volume(), 0.55f);
    EXPECT_FALSE(stopped);

    // The pause screen's halving and its way back.
    container.SetMusicQuieter();
    // Half of 0.55, in force without a frame being run.
    EXPECT_FLOAT_EQ(music.volume(), 0.275f);
    container.SetMusicDefaultVolume();
    EXPECT_FLOAT_EQ(music.volume(), 0.55f);
}

TEST_F(AudioTest, SoundSwitchMutesAtOnceLeavesTheMusicRunningAndPersists) {
    AudioContainer& container = ShippedContainer();
    {
        // Constructing the system applies the stored switch to the mixer, before any other call.
        AudioSystem sound(&container);
        EXPECT_TRUE(sound.IsUseAudio()) << "on when never set";
        EXPECT_FLOAT_EQ(MasterDecibels(), 30.f);
        EXPECT_FLOAT_EQ(audio->listenerVolume(), 1.f);
        sound.PlayBackgroundMusic(MusicType::Merge);

        sound.SetAudioActive(false);
        EXPECT_EQ(engine::prefs().getInt(PrefsContainer::IS_USE_AUDIO), 0);
        // The mixer works in decibels and the listener in linear gain, so silence is -60 in one
        // and 0 in the other.
        EXPECT_FLOAT_EQ(MasterDecibels(), -60.f);
        EXPECT_FLOAT_EQ(audio->listenerVolume(), 0.f);
        EXPECT_FLOAT_EQ(container.MusicSource()->effectiveVolume(), 0.f);
        // While the switch is off, requests leave the play counts untouched; they are not played
        // unheard.
        sound.PlaySound(AudioType::UI_Win, false);
        sound.PlaySoundVariant(AudioType::Other_Merge, true, 3);
        EXPECT_EQ(container.Played(AudioType::UI_Win).Plays, 0);
        EXPECT_EQ(container.Played(AudioType::Other_Merge).Plays, 0);
        // The fade-in completes during this second although nothing is heard, which the volume
        // check after switching back on relies on.
        Run(1.f);
        EXPECT_TRUE(container.MusicSource()->isPlaying()) << "the music runs on, unheard";
    }
    {
        // A second system on the same container stands for the next start of the game and finds
        // the stored 0.
        AudioSystem nextRun(&container);
        EXPECT_FALSE(nextRun.IsUseAudio());
        EXPECT_FLOAT_EQ(MasterDecibels(), -60.f);
        nextRun.SetAudioActive(true);
        EXPECT_FLOAT_EQ(MasterDecibels(), 30.f) << "the master level comes back at once";
        // No frame has run since the switch; the music is already at its full 0.55 under a
        // listener volume of 1.
        EXPECT_GT(container.MusicSource()->effectiveVolume(), 0.5f);
        nextRun.PlaySound(AudioType::UI_Win, false);
        EXPECT_EQ(container.Played(AudioType::UI_Win).Plays, 1);
    }
    engine::prefs().setInt(PrefsContainer::IS_USE_AUDIO, 2);
    EXPECT_FALSE(AudioSystem(&container).IsUseAudio()) << "only 1 means on";
    // A quieter master level is a lower decibel value, never louder than full.
    container.DefaultVolume = 0.5f;
    container.SetMasterVolume(true);
    // The levels checked here lie on a straight line from -60 to 30 dB: -60 + 90 * 0.5 = -15, and
    // a volume of 1 gives 30.
    EXPECT_FLOAT_EQ(MasterDecibels(), -15.f);
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 0.5f);
    // A volume below zero is held at silence; the same line would otherwise give -150 dB.
    container.DefaultVolume = -1.f;
    container.SetMasterVolume(true);
    EXPECT_FLOAT_EQ(MasterDecibels(), -60.f);
}

TEST_F(AudioTest, MissingSoundsAndPiecesWarnOnceAndStaySilent) {
    auto* container = engine_.scenes().activeScene().createObject("Sounds")->addComponent<AudioContainer>();
    AudioContainer::AudioTypeSource win;
    win.Type = AudioType::UI_Win;
    win.Clips = {nullptr};  // a clip name the library could not load
    AudioContainer::AudioTypeSource coin;
    coin.Type = AudioType::Other_Money;
    coin.Clips = {engine::AudioClip::silent("coin", 0.2f)};
    // A copy with the same type makes a duplicate entry; it is reported, and the type still plays
    // once per request.
    AudioContainer::AudioTypeSource secondCoin = coin;
    // The lists are set by field name before Init, so that it sees these entries.
    SetField(*container, "_allAudio", std::vector{win, coin, secondCoin});
    AudioContainer::MusicTypeSource battle;
    battle.Type = MusicType::Battle;
    // This piece has an entry but no clip, while Merge has no entry at all; both must end in the
    // same warning.
    SetField(*container, "_allMusic", std::vector{battle});

    ::testing::internal::CaptureStderr();
    // Capturing starts before Init, so warnings given while the lists are read count too.
    container->Init();
    // The second round repeats each failing request, so a warning per request would give a count
    // of 2.
    for (int i = 0; i < 2; ++i) {
        container->PlaySound(AudioType::UI_Win, false);
        container->PlaySound(AudioType::UI_Fail, false);
        container->PlayMusic(MusicType::Battle);
        container->PlayMusic(MusicType::Merge);
    }
    container->PlaySound(AudioType::Other_Money, false);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = warnings.find(what); at != std::string::npos; at = warnings.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("UI_Win has no playable clip"), 1u) << warnings;
    EXPECT_EQ(count("no _allAudio entry for UI_Fail"), 1u) << warnings;
    EXPECT_EQ(count("no music clip for Battle"), 1u) << warnings;
    EXPECT_EQ(count("no music clip for Merge"), 1u) << warnings;
    EXPECT_EQ(count("a second _allAudio entry for Other_Money"), 1u) << warnings;
    EXPECT_EQ(container->Played(AudioType::UI_Win).Plays, 0);
    // A piece without a clip must not leave the music source running.
    EXPECT_FALSE(container->MusicSource()->isPlaying());
    EXPECT_EQ(container->Played(AudioType::Other_Money).Plays, 1) << "the rest of the container plays";
    EXPECT_NE(container->object().findChild("Sound Other_Money"), nullptr) << "a plain source without a template";
}

}  // namespace
}  // namespace game
