#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {
int mixerVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(int poolSize, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(poolSize));
}

MixerAudioBackend::MixerAudioBackend(int poolSize) : AudioBackend(poolSize) { allocate(AudioBackend::poolSize()); }

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [serial, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::allocate(int channelCount) { Mix_AllocateChannels(channelCount); }

Mix_Chunk* MixerAudioBackend::chunk(const AudioClip& clip) {
    auto it = chunks_.find(clip.serial());
    if (it != chunks_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
    Mix_Chunk* decoded = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!decoded)
        std::fprintf(stderr, "warning: sound clip \"%s\" cannot be decoded: %s\n", clip.name().c_str(), Mix_GetError());
    chunks_.emplace(clip.serial(), decoded);
    return decoded;
}

void MixerAudioBackend::start(int channel, const AudioClip& clip, float gain, bool loop) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    Mix_Volume(channel, mixerVolume(gain));
    Mix_PlayChannel(channel, c, loop ? -1 : 0);
}

bool MixerAudioBackend::busy(int channel) const { return Mix_Playing(channel) != 0; }

void MixerAudioBackend::level(int channel, float gain) { Mix_Volume(channel, mixerVolume(gain)); }

void MixerAudioBackend::halt(int channel) { Mix_HaltChannel(channel); }

}  // namespace engine
