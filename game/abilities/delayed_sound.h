#pragma once
// A sound effect played after a wait of game time, as a routine for the
// persistent routine runner (it outlives the level that started it).
#include "engine/core/routine.h"
#include "game/types/i_sound_effects.h"

namespace game {

// The rocket's blast, heard this long after the launch whatever the flight
// takes.
inline constexpr float ROCKET_BLAST_SOUND_DELAY = 0.4f;

engine::Routine PlaySoundAfter(ISoundEffects* sounds, float seconds, AudioType type);

}  // namespace game
