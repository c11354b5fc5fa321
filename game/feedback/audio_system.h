#pragma once
// The game-wide sound facade: the player's sound switch, persisted under
// "IS_USE_AUDIO", over the persistent AudioContainer. Effects play only
// while the switch is on; music always runs, silenced by the master level
// when the switch is off.
#include <functional>

#include "engine/core/handle.h"
#include "game/core/i_system.h"
#include "game/types/i_sound_effects.h"

namespace game {

class AudioContainer;

class AudioSystem : public ISystem, public ISoundEffects {
public:
    // Reads the switch (on when never set) and sets the master level from
    // it. Without a container every call is silent.
    explicit AudioSystem(AudioContainer* audioContainer);

    bool IsUseAudio() const { return _isUseAudio; }
    // Stores the switch and applies it to the master level at once.
    void SetAudioActive(bool value);

    void PlaySound(AudioType type, bool layered) override;
    void PlaySoundVariant(AudioType type, bool layered, int variant) override;
    void PlayBackgroundMusic(MusicType type);
    void SmoothStopMusic(float delay, std::function<void()> callback = {});
    void SetMusicVolumeHalf();
    void SetMusicVolumeDefault();

private:
    bool _isUseAudio = true;
    engine::Handle<AudioContainer> _audioContainer;
};

}  // namespace game
