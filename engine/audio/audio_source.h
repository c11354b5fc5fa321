#pragma once
// A sound source component: one clip on its own voice (play, stop,
// loop), and layered one-shot plays on voices from the shared pool. See
// audio.h for the module's rules.
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace engine {

class AudioSource final : public Component {
    ENGINE_REFLECTED(AudioSource)
public:
    const AudioClipPtr& clip() const { return clip_; }
    void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }  // the next play() uses it
    float volume() const { return volume_; }
    // 0..1; applies to what is playing at once (fades set it every frame).
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }  // the next play() uses it

    // Starts the clip from its beginning on the source's own voice, cutting
    // what that voice played. Nothing happens without a clip, without an
    // AudioSystem, or while the source is not active and enabled.
    void play();
    // Plays `clip` once on top of whatever the source plays (layered).
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    // Stops the own voice and every layered play of this source.
    void stop();
    // True while the own voice or any layered play of this source sounds.
    bool isPlaying() const;
    int layeredPlaying() const;
    // The level the source is heard at: volume × mixer master × listener.
    float effectiveVolume() const;
    // The level the own voice sounds at now; 0 when it is silent.
    float voiceVolume() const;

    static void describe(Fields<AudioSource>& f);

protected:
    void onDisable() override;

private:
    friend class AudioSystem;
    struct Shot {
        Voice voice;
        float scale = 1;
    };
    void applyGains();

    AudioClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
    int channel_ = -1;  // acquired on the first play, released on disable
    Voice main_;
    mutable std::vector<Shot> shots_;  // pruned as they end
};

}  // namespace engine
