/*
 * Plays clips through the current AudioSystem and does nothing when there is none. The first play
 * of either kind takes a dedicated channel and registers the source with the system, which is how
 * later mixer and listener changes reach its voices; disabling undoes both. main_ is the voice on
 * that channel, and shots_ holds the pooled voices with their own scales.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace engine {

ENGINE_REGISTER(AudioSource)

void AudioSource::describe(Fields<AudioSource>& f) {
    f.add("clip", &AudioSource::clip_, "played by play()")
        .add("volume", &AudioSource::volume_, "0..1")
        .add("loop", &AudioSource::loop_, "play() repeats the clip until stopped");
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    applyGains();
}

void AudioSource::play() {
    AudioSystem* system = AudioSystem::current();
    if (!system || !clip_ || !isActiveAndEnabled()) return;
    AudioBackend& backend = system->backend();
    if (channel_ < 0) {
        channel_ = backend.acquireChannel();
        system->add(this);
    }
    // On the first play main_ still has channel -1, so this stop does nothing.
    backend.stop(main_);
    main_ = backend.play(channel_, *clip_, effectiveVolume(), loop_);
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    AudioSystem* system = AudioSystem::current();
    if (!system || !clip || !isActiveAndEnabled()) return;
    // The shot sounds on a pool channel, but the source takes its own channel as well, because
    // channel_ >= 0 is what marks it as registered for applyGains and onDisable.
    if (channel_ < 0) {
        channel_ = system->backend().acquireChannel();
        system->add(this);
    }
    const float scale = std::max(0.f, volumeScale);
    // The scale is stored so that applyGains can work out the level again: an effective volume of
    // 0.4 with scale 0.5 plays at 0.2.
    shots_.push_back({system->backend().play(AudioBackend::kPool, *clip, effectiveVolume() * scale, false), scale});
}

void AudioSource::stop() {
    AudioSystem* system = AudioSystem::current();
    if (!system) return;
    system->backend().stop(main_);
    for (const Shot& s : shots_) system->backend().stop(s.voice);
    shots_.clear();
}

int AudioSource::layeredPlaying() const {
    AudioSystem* system = AudioSystem::current();
    if (!system) return 0;
    // Ended shots are dropped when the count is asked for. A shot cut by a newer pooled play
    // counts as ended too, since its serial no longer matches.
    std::erase_if(shots_, [&](const Shot& s) { return !system->backend().playing(s.voice); });
    return static_cast<int>(shots_.size());
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = AudioSystem::current();
    return system && (system->backend().playing(main_) || layeredPlaying() > 0);
}

float AudioSource::effectiveVolume() const {
    AudioSystem* system = AudioSystem::current();
    return system ? volume_ * system->outputGain() : 0.f;
}

float AudioSource::voiceVolume() const {
    AudioSystem* system = AudioSystem::current();
    return system ? system->backend().gain(main_) : 0.f;
}

void AudioSource::applyGains() {
    AudioSystem* system = AudioSystem::current();
    if (!system || channel_ < 0) return;
    const float gain = effectiveVolume();
    system->backend().setGain(main_, gain);
    for (const Shot& s : shots_) system->backend().setGain(s.voice, gain * s.scale);
}

void AudioSource::onDisable() {
    AudioSystem* system = AudioSystem::current();
    if (!system || channel_ < 0) return;
    // releaseChannel halts only the dedicated channel, so the pooled shots have to be stopped here
    // first.
    stop();
    system->backend().releaseChannel(channel_);
    system->remove(this);
    channel_ = -1;
    main_ = {};
}

}  // namespace engine
