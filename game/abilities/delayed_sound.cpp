/*
 * Waits the given seconds, then plays the sound effect unless sounds is null.
 */
#include "game/abilities/delayed_sound.h"

namespace game {

engine::Routine PlaySoundAfter(ISoundEffects* sounds, float seconds, AudioType type) {
    co_await engine::wait::seconds(seconds);
    if (sounds) sounds->PlaySound(type, false);
}

}  // namespace game
