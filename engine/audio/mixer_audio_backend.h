#pragma once
// Playback on SDL2_mixer (internal): one mixer channel per backend channel,
// clips decoded to the device format once, on their first play. A long clip
// (the music) is decoded on a worker, which takes a good part of a frame:
// its channel counts as playing at once and sounds from the first frame
// after the decoding ends, at the gain set meanwhile.
#include <cstdint>
#include <future>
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

    void advance(float seconds) override;

protected:
    void allocate(int channelCount) override;
    void start(int channel, const AudioClip& clip, float gain, bool loop) override;
    bool busy(int channel) const override;
    void level(int channel, float gain) override;
    void halt(int channel) override;

private:
    explicit MixerAudioBackend(int poolSize);
    // A play waiting for its clip's decoding.
    struct Waiting {
        std::uint64_t clip;
        float gain;
        bool loop;
    };

    // The decoded clip, or null when it cannot be decoded or is still being
    // decoded on a worker (`decoding_` holds it then).
    Mix_Chunk* chunk(const AudioClip& clip);
    void play(int channel, Mix_Chunk* chunk, float gain, bool loop);

    std::unordered_map<std::uint64_t, Mix_Chunk*> chunks_;  // by clip serial
    std::unordered_map<std::uint64_t, std::future<Mix_Chunk*>> decoding_;
    std::unordered_map<int, Waiting> waiting_;  // by channel
};

}  // namespace engine
