/*
 * Keeps all channels in one vector: indices below poolSize_ serve layered plays, and the rest are
 * handed to sources and reused after release. Each play raises its channel's serial and returns it
 * in the Voice, and stopping or releasing raises it again, so an older voice no longer matches and
 * calls made with it have no effect. Derived classes make the sound through the virtual hooks.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <cassert>

namespace engine {

// The pool has at least one channel, so a pooled play can always find or free one. Derived
// constructors must call allocate themselves, because a virtual call made here would not reach
// them.
AudioBackend::AudioBackend(int poolSize)
    : poolSize_(std::max(1, poolSize)), channels_(static_cast<std::size_t>(poolSize_)) {}

int AudioBackend::acquireChannel() {
    for (std::size_t i = static_cast<std::size_t>(poolSize_); i < channels_.size(); ++i)
        if (!channels_[i].taken) {
            channels_[i].taken = true;
            return static_cast<int>(i);
        }
    channels_.push_back({});
    channels_.back().taken = true;
    // allocate takes the new total, not an index: with a pool of 24, the first acquired channel is
    // index 24 and allocate gets 25.
    allocate(static_cast<int>(channels_.size()));
    return static_cast<int>(channels_.size() - 1);
}

void AudioBackend::releaseChannel(int channel) {
    assert(channel >= poolSize_ && channel < static_cast<int>(channels_.size()) &&
           channels_[static_cast<std::size_t>(channel)].taken &&
           "AudioBackend::releaseChannel: not a channel acquired from this backend");
    halt(channel);
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c.taken = false;
    ++c.serial;
}

Voice AudioBackend::play(int channel, const AudioClip& clip, float gain, bool loop) {
    if (channel == kPool) {
        int chosen = -1;
        for (int i = 0; i < poolSize_ && chosen < 0; ++i)
            if (!busy(i)) chosen = i;
        if (chosen < 0) {
            // startedAt is a running count of plays, so the smallest value marks the oldest one:
            // with 7, 3 and 9, channel 1 is cut.
            chosen = 0;
            for (int i = 1; i < poolSize_; ++i)
                if (channels_[static_cast<std::size_t>(i)].startedAt <
                    channels_[static_cast<std::size_t>(chosen)].startedAt)
                    chosen = i;
            halt(chosen);
        }
        channel = chosen;
    }
    assert(channel >= 0 && channel < static_cast<int>(channels_.size()) && "AudioBackend::play: unknown channel");
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    ++c.serial;
    c.startedAt = ++plays_;
    c.gain = gain;
    start(channel, clip, gain, loop);
    return {channel, c.serial};
}

bool AudioBackend::current(Voice voice) const {
    return voice.channel >= 0 && voice.channel < static_cast<int>(channels_.size()) &&
           channels_[static_cast<std::size_t>(voice.channel)].serial == voice.serial;
}

bool AudioBackend::playing(Voice voice) const { return current(voice) && busy(voice.channel); }

void AudioBackend::setGain(Voice voice, float gain) {
    if (!playing(voice)) return;
    channels_[static_cast<std::size_t>(voice.channel)].gain = gain;
    level(voice.channel, gain);
}

float AudioBackend::gain(Voice voice) const {
    return playing(voice) ? channels_[static_cast<std::size_t>(voice.channel)].gain : 0.f;
}

void AudioBackend::stop(Voice voice) {
    if (!current(voice)) return;
    halt(voice.channel);
    ++channels_[static_cast<std::size_t>(voice.channel)].serial;
}

}  // namespace engine
