#pragma once
// Playing a sound effect by what it sounds for. The game's audio system
// implements it; code that only makes sounds depends on this alone, and may
// be given none (a silent run).
#include "game/types/audio_type.h"

namespace game {

class ISoundEffects {
public:
    virtual ~ISoundEffects() = default;
    // layered: on top of whatever this type's source is playing, instead of
    // restarting it.
    virtual void PlaySound(AudioType type, bool layered) = 0;
    // The type's clip number `variant` in authored order instead of a random
    // one, so a sound can climb with what caused it (a merge with its grade).
    // Players without variants play the plain sound.
    virtual void PlaySoundVariant(AudioType type, bool layered, int /*variant*/) { PlaySound(type, layered); }
};

}  // namespace game
