#pragma once
// Playback without a device (internal): each channel plays for its clip's
// length as time is advanced, silently, so sound logic behaves as on a
// device in headless runs and tests.
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class DummyAudioBackend final : public AudioBackend {
public:
    explicit DummyAudioBackend(int poolSize);
    const char* name() const override { return "dummy"; }
    void advance(float seconds) override;

protected:
    void allocate(int channelCount) override;
    void start(int channel, const AudioClip& clip, float gain, bool loop) override;
    bool busy(int channel) const override;
    void level(int, float) override {}
    void halt(int channel) override;

private:
    struct Play {
        bool active = false;
        bool loop = false;
        float length = 0;
        float elapsed = 0;
    };
    std::vector<Play> plays_;
};

}  // namespace engine
