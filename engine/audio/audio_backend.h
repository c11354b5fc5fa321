#pragma once
// The output the audio system drives (internal to the module): numbered
// channels, a pool of them for layered plays and one dedicated channel per
// live source. This base keeps the bookkeeping; a backend only starts, stops
// and levels its channels. A Voice names one play on one channel, so a
// stale voice never touches a later play that reuses the channel.
#include <cstdint>
#include <vector>

namespace engine {

class AudioClip;

struct Voice {
    int channel = -1;
    std::uint32_t serial = 0;
};

class AudioBackend {
public:
    explicit AudioBackend(int poolSize);
    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    virtual const char* name() const = 0;
    // Moves simulated playback on; real devices play on their own.
    virtual void advance(float /*seconds*/) {}

    int acquireChannel();
    void releaseChannel(int channel);

    // Plays on `channel`, or with kPool on a free pool channel (the oldest
    // pooled play is cut when every one is busy).
    static constexpr int kPool = -1;
    Voice play(int channel, const AudioClip& clip, float gain, bool loop);
    bool playing(Voice voice) const;
    void setGain(Voice voice, float gain);
    float gain(Voice voice) const;  // 0 when the voice has ended
    void stop(Voice voice);
    int poolSize() const { return poolSize_; }

protected:
    virtual void allocate(int channelCount) = 0;
    virtual void start(int channel, const AudioClip& clip, float gain, bool loop) = 0;
    virtual bool busy(int channel) const = 0;
    virtual void level(int channel, float gain) = 0;
    virtual void halt(int channel) = 0;

private:
    struct Channel {
        std::uint32_t serial = 0;
        bool taken = false;  // dedicated to a source
        std::uint64_t startedAt = 0;
        float gain = 0;
    };
    bool current(Voice voice) const;

    int poolSize_;
    std::vector<Channel> channels_;
    std::uint64_t plays_ = 0;
};

}  // namespace engine
