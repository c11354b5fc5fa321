#pragma once
// Playback on SDL2_mixer (internal): one mixer channel per backend channel,
// clips decoded to the device format once, on their first play.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the device; nullptr with `error` set when SDL or the device fails.
    static std::unique_ptr<MixerAudioBackend> open(int poolSize, std::string& error);
    ~MixerAudioBackend() override;
    const char* name() const override { return "sdl_mixer"; }

protected:
    void allocate(int channelCount) override;
    void start(int channel, const AudioClip& clip, float gain, bool loop) override;
    bool busy(int channel) const override;
    void level(int channel, float gain) override;
    void halt(int channel) override;

private:
    explicit MixerAudioBackend(int poolSize);
    Mix_Chunk* chunk(const AudioClip& clip);

    std::unordered_map<std::uint64_t, Mix_Chunk*> chunks_;  // by clip serial
};

}  // namespace engine
