/*
 * Holds decibel levels by name and converts the master level to a linear gain, which relies on the
 * entry the constructor adds.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer() { parameters_.emplace(kMasterVolume, 0.f); }

bool AudioMixer::setFloat(std::string_view name, float decibels) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    it->second = decibels;
    if (changed_) changed_();
    return true;
}

bool AudioMixer::getFloat(std::string_view name, float& decibels) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    decibels = it->second;
    return true;
}

float AudioMixer::masterGain() const {
    const float decibels = parameters_.find(kMasterVolume)->second;
    // The negated comparison also sends NaN to silence.
    if (!(decibels > kSilentDecibels)) return 0.f;
    // -20 dB gives 10^-1 = 0.1, and +6 dB is capped to 0 dB, which gives 1.
    return std::pow(10.f, std::min(decibels, 0.f) / 20.f);
}

}  // namespace engine
