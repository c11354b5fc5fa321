#pragma once
// The mixer every source plays through: named, exposed parameters in
// decibels, of which "MasterVolume" scales every voice. See audio.h.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class AudioMixer {
public:
    static constexpr const char* kMasterVolume = "MasterVolume";
    // At or below this level the mix is silent.
    static constexpr float kSilentDecibels = -80.f;

    AudioMixer();

    // Exposed parameters only; false (and nothing changes) for other names.
    bool setFloat(std::string_view name, float decibels);
    bool getFloat(std::string_view name, float& decibels) const;

    // The linear gain of "MasterVolume". The mix attenuates but never
    // amplifies: levels above 0 dB play at full scale instead of clipping.
    float masterGain() const;

    // Called after any parameter changed (the audio system re-applies gains).
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    std::map<std::string, float, std::less<>> parameters_;
    std::function<void()> changed_;
};

}  // namespace engine
