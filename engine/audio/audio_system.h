#pragma once
// The audio module: the output backend (SDL2_mixer, or a silent simulation
// when there is no device), the mixer with "MasterVolume", and the
// listener's global volume. See audio.h for the module's rules.
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"

namespace engine {

class AudioBackend;
class AudioSource;

struct AudioSystemDef {
    bool headless = false;   // no device wanted: simulate playback
    int layeredVoices = 24;  // the pool every source's one-shot plays share
};

class AudioSystem final : public Module {
public:
    explicit AudioSystem(const AudioSystemDef& def = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The engine's audio module, or nullptr when the program runs without one.
    static AudioSystem* current();

    // "sdl_mixer" or "dummy".
    const char* backendName() const;
    bool simulated() const;

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    // The listener's global volume, 0..1, over every source.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);
    // Mixer master × listener volume: what a source's volume is multiplied by.
    float outputGain() const;

    // Simulated playback moves on by the frame's real time, as a device would.
    void beginFrame() override;

private:
    friend class AudioSource;
    AudioBackend& backend() { return *backend_; }
    void add(AudioSource* source);
    void remove(AudioSource* source);
    void applyGains();

    std::unique_ptr<AudioBackend> backend_;
    AudioMixer mixer_;
    float listenerVolume_ = 1;
    std::vector<AudioSource*> sources_;  // those holding a channel; kept by their enable hooks
};

}  // namespace engine
