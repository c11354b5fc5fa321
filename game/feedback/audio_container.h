#pragma once
// The one persistent holder of the game's sound: one source per sound type,
// the looping music source with its fades, and the master switch on the
// engine mixer's "MasterVolume". Made from its template at start-up and kept
// across scene loads; Init builds the sources once.
//
// A type without an entry, an entry whose clips are all missing, or a music
// piece without a clip is reported once and then plays nothing; the game
// goes on. What each type played last is kept, so a headless run can see
// which clip an action asked for.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "game/types/audio_type.h"

namespace game {

class AudioContainer : public engine::Component {
    ENGINE_REFLECTED(AudioContainer)
public:
    static constexpr const char* MASTER_VOLUME_PARAM = "MasterVolume";

    struct AudioTypeSource {
        AudioType Type = AudioType::None;
        std::vector<engine::AudioClipPtr> Clips;  // variants; one is picked per play
        float Volume = 1.f;
        engine::Handle<engine::AudioSource> Source;  // made by Init
        static void describe(engine::StructFields<AudioTypeSource>& f);
    };
    struct MusicTypeSource {
        MusicType Type = MusicType::Merge;
        engine::AudioClipPtr Clip;
        float Volume = 1.f;
        static void describe(engine::StructFields<MusicTypeSource>& f);
    };
    // What a type has played so far.
    struct PlayRecord {
        int Plays = 0;
        engine::AudioClipPtr LastClip;
    };

    static void describe(engine::Fields<AudioContainer>& f);

    float DefaultVolume = 1.f;  // the master level while sound is on

    // Makes one source per authored sound type and the music source; once.
    void Init();

    // Layered: on top of what the type's source plays. Not layered: dropped
    // while the type's source is still playing.
    void PlaySound(AudioType type, bool layered);
    // The same with the type's clip number `variant` (authored order,
    // clamped to the last) instead of a random one.
    void PlaySoundVariant(AudioType type, bool layered, int variant);

    // Starts the piece with a fade-in of about half a second of game time.
    void PlayMusic(MusicType type);
    // After `delay` seconds of game time, fades the music out over about half
    // a second, stops it and runs `callback`. Starting another fade or piece
    // ends this one without its callback.
    void StopMusic(float delay, std::function<void()> callback);
    void SetMusicQuieter();
    void SetMusicDefaultVolume();
    // On: "MasterVolume" at -60 + 90 x DefaultVolume dB and the listener at
    // DefaultVolume. Off: -60 dB and the listener at 0.
    void SetMasterVolume(bool value);

    PlayRecord Played(AudioType type) const;
    const engine::AudioSource* MusicSource() const { return _backgroundAudioHandler.get(); }
    MusicType CurrentMusicType() const { return _currentMusicType; }

private:
    const AudioTypeSource* FindSound(AudioType type);
    const MusicTypeSource* FindMusic(MusicType type);
    int RandomClip(const AudioTypeSource& entry);
    void Play(const AudioTypeSource& entry, bool layered, int clipIndex);
    engine::AudioSource* MakeSource(const std::string& name);
    void StartFade(engine::Routine fade);
    engine::Routine FadeIn(float target);
    engine::Routine FadeOut(float delay, std::function<void()> callback);

    std::vector<AudioTypeSource> _allAudio;
    std::vector<MusicTypeSource> _allMusic;
    std::shared_ptr<const engine::Prefab> _defaultSoundSource;

    std::map<AudioType, AudioTypeSource> _audioSources_map;
    std::map<MusicType, MusicTypeSource> _musicSources_map;
    engine::Handle<engine::AudioSource> _backgroundAudioHandler;
    MusicType _currentMusicType = MusicType::Merge;
    engine::RoutineHandle _musicFade;
    std::map<AudioType, PlayRecord> _played;
    std::set<int> _reportedSounds;  // AudioType numbers already warned about
    std::set<int> _reportedMusic;
    // Its own numbers: which variant sounds must not change the game's draws
    // (a battle fights the same with sound on or off).
    engine::Random _random;
    bool _isInitialised = false;
};

}  // namespace game
