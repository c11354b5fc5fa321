/*
 * Init turns the authored lists into one audio source per sound type and one looping music source;
 * before it runs, sound requests find no entry and music requests find no source. A sound request
 * looks up its entry, settles on a clip index and ends in Play, which starts the clip and records
 * it. Music is driven by one fade routine at a time, because both fades write the volume of the
 * same source. The master level leaves the sources alone and acts on the engine's mixer and
 * listener.
 */
#include "game/feedback/audio_container.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/reflect_codecs.h"

namespace game {
namespace {
// A fade runs from silence to its level (or back) in half a second of game time.
constexpr float FADE_SPEED = 2.f;
constexpr float SILENT_DECIBELS = -60.f;
constexpr float DECIBEL_RANGE = 90.f;
constexpr float QUIETER_FACTOR = 0.5f;

// Serves both sound and music types through the enumNames overload for E; an unlisted value prints
// as its number.
template <class E>
std::string EnumName(E value) {
    for (const auto& [v, name] : enumNames(E{}))
        if (v == value) return name;
    return std::to_string(static_cast<int>(value));
}
}  // namespace

ENGINE_REGISTER(AudioContainer)

void AudioContainer::AudioTypeSource::describe(engine::StructFields<AudioTypeSource>& f) {
    f.add("Type", &AudioTypeSource::Type, "the sound type")
        .add("Clips", &AudioTypeSource::Clips, "variants: a random one per play, or the one a variant play names")
        .add("Volume", &AudioTypeSource::Volume, "the type's source volume, 0..1");
}

void AudioContainer::MusicTypeSource::describe(engine::StructFields<MusicTypeSource>& f) {
    f.add("Type", &MusicTypeSource::Type, "the music piece")
        .add("Clip", &MusicTypeSource::Clip, "its loop")
        .add("Volume", &MusicTypeSource::Volume, "the level its fade-in reaches, 0..1");
}

void AudioContainer::describe(engine::Fields<AudioContainer>& f) {
    f.base<engine::Component>();
    f.add("DefaultVolume", &AudioContainer::DefaultVolume, "master level while sound is on (1: full)")
        .add("_allAudio", &AudioContainer::_allAudio, "one entry per sound type; each type once")
        .add("_allMusic", &AudioContainer::_allMusic, "one entry per music piece")
        .add("_defaultSoundSource", &AudioContainer::_defaultSoundSource,
             "template with the AudioSource every sound and the music plays on");
}

void AudioContainer::Init() {
    // A second run would add another music child and move the handle to it, leaving the first out
    // of reach.
    if (_isInitialised) return;
    _isInitialised = true;
    for (AudioTypeSource& entry : _allAudio) {
        const std::string typeName = EnumName(entry.Type);
        // Checked before a source is made, so a duplicate entry leaves no stray child object.
        if (_audioSources_map.contains(entry.Type)) {
            std::fprintf(stderr, "warning: audio container \"%s\": a second _allAudio entry for %s; the first counts\n",
                         object().path().c_str(), typeName.c_str());
            continue;
        }
        // Missing files were reported by the clip library; their place stays empty.
        std::erase(entry.Clips, nullptr);
        if (entry.Clips.empty()) {
            std::fprintf(stderr, "warning: audio container \"%s\": %s has no playable clip; it stays silent\n",
                         object().path().c_str(), typeName.c_str());
            _reportedSounds.insert(static_cast<int>(entry.Type));
        }
        // A type without clips still gets a source and a map entry, so FindSound succeeds and the
        // play calls stop at the empty clip list.
        engine::AudioSource* source = MakeSource("Sound " + typeName);
        if (!entry.Clips.empty()) source->setClip(entry.Clips[static_cast<std::size_t>(RandomClip(entry))]);
        source->setVolume(entry.Volume);
        // The handle has to be stored before the move below, because Play reads it from the map's
        // entry.
        entry.Source = source;
        _audioSources_map.emplace(entry.Type, std::move(entry));
    }
    for (const MusicTypeSource& entry : _allMusic) {
        // emplace leaves an existing key untouched, which is what makes the first entry count.
        if (!_musicSources_map.emplace(entry.Type, entry).second)
            std::fprintf(stderr, "warning: audio container \"%s\": a second _allMusic entry for %s; the first counts\n",
                         object().path().c_str(), EnumName(entry.Type).c_str());
    }
    engine::AudioSource* music = MakeSource("Music");
    music->setLoop(true);
    _backgroundAudioHandler = music;
    // The accepted entries were moved into the map and are hollow now; from here on the map is the
    // place to read or change them.
    _allAudio.clear();
}

// Builds the source on a new child of this object: an instance of the template when there is one,
// otherwise a bare child. Either way the caller gets a component to configure, since one is added
// when the child has none.
engine::AudioSource* AudioContainer::MakeSource(const std::string& name) {
    engine::Object* made = nullptr;
    if (_defaultSoundSource) {
        made = engine::Engine::current().instantiate(_defaultSoundSource->root(), &object());
    } else {
        made = object().createChild(name);
    }
    made->setName(name);
    if (auto* source = made->getComponent<engine::AudioSource>()) return source;
    if (_defaultSoundSource)
        std::fprintf(
            stderr, "warning: audio container \"%s\": _defaultSoundSource %s has no AudioSource; a plain one is used\n",
            object().path().c_str(), _defaultSoundSource->path().c_str());
    return made->addComponent<engine::AudioSource>();
}

const AudioContainer::AudioTypeSource* AudioContainer::FindSound(AudioType type) {
    auto found = _audioSources_map.find(type);
    if (found != _audioSources_map.end()) return &found->second;
    // insert reports whether the number was new, so only the first miss of a type prints.
    if (_reportedSounds.insert(static_cast<int>(type)).second)
        std::fprintf(stderr, "warning: audio container \"%s\": no _allAudio entry for %s; it plays silent\n",
                     object().path().c_str(), EnumName(type).c_str());
    return nullptr;
}

// An entry with a null clip counts as missing, so a caller can use Clip of a non-null result
// unchecked.
const AudioContainer::MusicTypeSource* AudioContainer::FindMusic(MusicType type) {
    auto found = _musicSources_map.find(type);
    if (found != _musicSources_map.end() && found->second.Clip) return &found->second;
    if (_reportedMusic.insert(static_cast<int>(type)).second)
        std::fprintf(stderr, "warning: audio container \"%s\": no music clip for %s; it plays silent\n",
                     object().path().c_str(), EnumName(type).c_str());
    return nullptr;
}

void AudioContainer::PlaySound(AudioType type, bool layered) {
    const AudioTypeSource* entry = FindSound(type);
    // The empty check must come before RandomClip, which needs at least one clip to choose from.
    if (!entry || entry->Clips.empty()) return;
    Play(*entry, layered, RandomClip(*entry));
}

int AudioContainer::RandomClip(const AudioTypeSource& entry) {
    return _random.range(0, static_cast<int>(entry.Clips.size()));
}

void AudioContainer::PlaySoundVariant(AudioType type, bool layered, int variant) {
    const AudioTypeSource* entry = FindSound(type);
    if (!entry || entry->Clips.empty()) return;
    // With three clips, variant 5 plays clip 2 and variant -1 plays clip 0.
    Play(*entry, layered, std::clamp(variant, 0, static_cast<int>(entry->Clips.size()) - 1));
}

// Expects clipIndex to be within Clips already; both callers see to that.
void AudioContainer::Play(const AudioTypeSource& entry, bool layered, int clipIndex) {
    engine::AudioSource* source = entry.Source.get();
    if (!source) return;
    const engine::AudioClipPtr& clip = entry.Clips[static_cast<std::size_t>(clipIndex)];
    if (layered) {
        source->playOneShot(clip);
    } else {
        // One plain play per type at a time: a request while it sounds is dropped.
        if (source->isPlaying()) return;
        source->setClip(clip);
        source->play();
    }
    // Reached only after a play was issued, so dropped requests do not count.
    PlayRecord& record = _played[entry.Type];
    ++record.Plays;
    record.LastClip = clip;
}

// Uses find rather than indexing, so asking about an unplayed type adds no record and returns zero
// plays with a null clip.
AudioContainer::PlayRecord AudioContainer::Played(AudioType type) const {
    auto found = _played.find(type);
    return found == _played.end() ? PlayRecord{} : found->second;
}

void AudioContainer::PlayMusic(MusicType type) {
    // Stored even if nothing can play, because SetMusicDefaultVolume looks up its level by this
    // type.
    _currentMusicType = type;
    engine::AudioSource* music = _backgroundAudioHandler.get();
    if (!music) return;
    const MusicTypeSource* entry = FindMusic(type);
    if (!entry) {
        // A fade-out left pending here would go on and run its callback after the music had
        // already been stopped.
        if (_musicFade.isRunning()) stopRoutine(_musicFade);
        music->stop();
        return;
    }
    music->setClip(entry->Clip);
    StartFade(FadeIn(entry->Volume));
}

void AudioContainer::StopMusic(float delay, std::function<void()> callback) {
    StartFade(FadeOut(delay, std::move(callback)));
}

void AudioContainer::StartFade(engine::Routine fade) {
    // A fade left running would fight the new one over the volume (and a
    // fade-out would stop the new piece), so the newest wins.
    if (_musicFade.isRunning()) stopRoutine(_musicFade);
    _musicFade = startRoutine(std::move(fade));
}

// The loop ends only once t has passed 1, and the clamp makes that last step land exactly on the
// target. With a target of 0.5 and frames of 0.2 s, t runs 0.4, 0.8, 1.2 and the volume 0.2, 0.4,
// 0.5.
engine::Routine AudioContainer::FadeIn(float target) {
    engine::AudioSource* music = _backgroundAudioHandler.get();
    if (!music) co_return;
    music->setVolume(0.f);
    music->play();
    float t = 0.f;
    do {
        t += FADE_SPEED * engine::engineTime().deltaTime();
        // The handle is read again on each frame, as the source may have gone while the routine
        // was suspended.
        if ((music = _backgroundAudioHandler.get())) music->setVolume(std::clamp(t, 0.f, 1.f) * target);
        co_await engine::wait::nextFrame();
    } while (t <= 1.f);
}

engine::Routine AudioContainer::FadeOut(float delay, std::function<void()> callback) {
    if (delay > 0.f) co_await engine::wait::seconds(delay);
    engine::AudioSource* music = _backgroundAudioHandler.get();
    // Taken after the delay, so a volume change made during the wait becomes the starting level.
    // From 0.8 with frames of 0.2 s, t runs 0.6, 0.2, -0.2 and the volume 0.48, 0.16, 0.
    const float from = music ? music->volume() : 0.f;
    float t = 1.f;
    do {
        t -= FADE_SPEED * engine::engineTime().deltaTime();
        if ((music = _backgroundAudioHandler.get())) music->setVolume(std::clamp(t, 0.f, 1.f) * from);
        co_await engine::wait::nextFrame();
    } while (t >= 0.f);
    if ((music = _backgroundAudioHandler.get())) music->stop();
    // Runs even when the music source is gone, so whoever waits for the fade still goes on.
    if (callback) callback();
}

// Scales the present volume, so two calls in a row leave a quarter of it. A fade still running
// overwrites the result on its next step.
void AudioContainer::SetMusicQuieter() {
    if (engine::AudioSource* music = _backgroundAudioHandler.get()) music->setVolume(music->volume() * QUIETER_FACTOR);
}

// Returns to the authored level of the current piece instead of undoing the halving, so it does
// not matter how often SetMusicQuieter was called.
void AudioContainer::SetMusicDefaultVolume() {
    engine::AudioSource* music = _backgroundAudioHandler.get();
    auto entry = _musicSources_map.find(_currentMusicType);
    if (music && entry != _musicSources_map.end()) music->setVolume(entry->second.Volume);
}

void AudioContainer::SetMasterVolume(bool value) {
    engine::AudioSystem* audio = engine::AudioSystem::current();
    if (!audio) return;
    // A DefaultVolume of 0.5 gives -60 + 45 = -15 dB. Values above 1 are capped for the mixer, and
    // a negative one gives the silent level.
    const float decibels = value && DefaultVolume >= 0.f
                               ? SILENT_DECIBELS + DECIBEL_RANGE * std::min(DefaultVolume, 1.f)
                               : SILENT_DECIBELS;
    audio->mixer().setFloat(MASTER_VOLUME_PARAM, decibels);
    audio->setListenerVolume(value ? DefaultVolume : 0.f);
}

}  // namespace game
