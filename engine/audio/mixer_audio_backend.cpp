/*
 * Plays clips through SDL2_mixer and keeps their decoded chunks by clip serial. A clip that is
 * ready starts at once; a large one is decoded by a future in decoding_ while its play is parked
 * in waiting_ under its channel. Each advance first moves finished futures into chunks_ and then
 * starts the parked plays they complete. Workers never touch these maps, since their result comes
 * back through the future.
 */
#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {

// Clips of more bytes than this (about three seconds) are decoded on a worker.
constexpr std::size_t kDecodeAsideBytes = 128 * 1024;

// MIX_MAX_VOLUME is 128, so a gain of 0.5 becomes 64.
int mixerVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// Safe off the main thread: decoding only reads the opened device's format.
Mix_Chunk* decode(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* decoded = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!decoded)
        std::fprintf(stderr, "warning: sound clip \"%s\" cannot be decoded: %s\n", name.c_str(), Mix_GetError());
    return decoded;
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(int poolSize, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // No object exists yet whose destructor would undo the SDL_InitSubSystem call above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(poolSize));
}

MixerAudioBackend::MixerAudioBackend(int poolSize) : AudioBackend(poolSize) { allocate(AudioBackend::poolSize()); }

MixerAudioBackend::~MixerAudioBackend() {
    // Channels are halted first because they may still be reading the chunks freed below.
    Mix_HaltChannel(-1);
    // get() waits for a decode that is still running, so the device stays open until no worker
    // needs its format.
    for (auto& [serial, decoded] : decoding_) chunks_.emplace(serial, decoded.get());
    for (auto& [serial, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::allocate(int channelCount) { Mix_AllocateChannels(channelCount); }

Mix_Chunk* MixerAudioBackend::chunk(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.serial()); it != chunks_.end()) return it->second;
    if (decoding_.count(clip.serial())) return nullptr;
    if (clip.bytes().size() > kDecodeAsideBytes) {
        // The lambda copies the bytes and the name, so the worker does not depend on how long the
        // clip lives.
        decoding_.emplace(clip.serial(), std::async(std::launch::async, [bytes = clip.bytes(), name = clip.name()] {
                              return decode(bytes, name);
                          }));
        return nullptr;
    }
    // A failed decode is stored as null, so the clip is not decoded, or warned about, a second
    // time.
    return chunks_.emplace(clip.serial(), decode(clip.bytes(), clip.name())).first->second;
}

void MixerAudioBackend::play(int channel, Mix_Chunk* chunk, float gain, bool loop) {
    Mix_Volume(channel, mixerVolume(gain));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudioBackend::start(int channel, const AudioClip& clip, float gain, bool loop) {
    waiting_.erase(channel);
    // chunk returns null both for a pending decode and for a failed one; only the pending one is
    // parked, and a failed clip leaves the channel idle.
    if (Mix_Chunk* c = chunk(clip)) play(channel, c, gain, loop);
    else if (decoding_.count(clip.serial())) waiting_[channel] = {clip.serial(), gain, loop};
}

void MixerAudioBackend::advance(float) {
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        // A zero wait only polls, so a slow decode does not hold up the frame.
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        chunks_.emplace(it->first, it->second.get());
        it = decoding_.erase(it);
    }
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        const auto decoded = chunks_.find(it->second.clip);
        if (decoded == chunks_.end()) {
            ++it;
            continue;
        }
        // A null chunk means the decode failed, and the parked play is then dropped without a
        // sound.
        if (decoded->second) play(it->first, decoded->second, it->second.gain, it->second.loop);
        it = waiting_.erase(it);
    }
}

// A parked play counts as busy, so the pool does not treat its channel as free and its source
// reports that it is playing.
bool MixerAudioBackend::busy(int channel) const { return waiting_.count(channel) || Mix_Playing(channel) != 0; }

void MixerAudioBackend::level(int channel, float gain) {
    // A parked play has nothing on the mixer channel yet, so the new gain is kept for when advance
    // starts it.
    if (auto it = waiting_.find(channel); it != waiting_.end()) it->second.gain = gain;
    else Mix_Volume(channel, mixerVolume(gain));
}

void MixerAudioBackend::halt(int channel) {
    // Without this, advance would later start a play that has already been stopped.
    waiting_.erase(channel);
    Mix_HaltChannel(channel);
}

}  // namespace engine
