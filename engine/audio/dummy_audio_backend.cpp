/*
 * Simulates playback with an elapsed time per channel: starting resets it, advancing adds to it,
 * and a channel is busy until the time reaches the clip's length.
 */
#include "engine/audio/dummy_audio_backend.h"

#include "engine/audio/audio_clip.h"

namespace engine {

DummyAudioBackend::DummyAudioBackend(int poolSize) : AudioBackend(poolSize) { allocate(AudioBackend::poolSize()); }

void DummyAudioBackend::allocate(int channelCount) { plays_.resize(static_cast<std::size_t>(channelCount)); }

void DummyAudioBackend::start(int channel, const AudioClip& clip, float, bool loop) {
    plays_[static_cast<std::size_t>(channel)] = {true, loop, clip.length(), 0.f};
}

bool DummyAudioBackend::busy(int channel) const {
    const Play& p = plays_[static_cast<std::size_t>(channel)];
    // A 0.5-second clip is busy at 0.4 and done at 0.6, while a looping one stays busy until
    // halted.
    return p.active && (p.loop || p.elapsed < p.length);
}

void DummyAudioBackend::halt(int channel) { plays_[static_cast<std::size_t>(channel)].active = false; }

void DummyAudioBackend::advance(float seconds) {
    for (Play& p : plays_)
        if (p.active) p.elapsed += seconds;
}

}  // namespace engine
