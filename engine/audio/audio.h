#pragma once
// Audio: sound clips, sources, the mixer and the listener volume.
//
// Owns: AudioClip (WAV files, decoded by SDL) and the AudioClipLibrary that
// finds them by name in a folder (by default the one the build writes our
// synthesised sounds to), the AudioSource component, and the AudioSystem module with its AudioMixer
// ("MasterVolume", in decibels) and the listener's global volume. It does
// not own what the game plays when: sound types, music fades and the sound
// switch are the game's.
//
// Rules:
// - The backend is chosen when the AudioSystem is made: headless programs
//   simulate playback silently; a device that cannot be opened falls back to
//   the same simulation with one warning. Simulated sources play for their
//   clip's length as real frame time passes, so is-playing and volumes
//   behave as on a device.
// - What a source is heard at is volume × mixer master × listener volume,
//   at most full scale; changes apply to playing voices at once.
// - Each live source that has played holds one channel of its own; layered
//   plays share a pool, and when the pool is full the oldest layered play
//   is cut. Disabling a source stops it and frees its channel.
// - Clips are immutable and shared; the library may be used from any
//   thread, everything else from the main thread only.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
