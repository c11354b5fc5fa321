/*
 * Chooses the output backend once, at construction, and passes volume changes on to the registered
 * sources. Mixer changes arrive through the change handler and listener changes through the
 * setter; both make each source work out its level again from outputGain. The list holds plain
 * pointers, so a source must remove itself before it is destroyed.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/dummy_audio_backend.h"
#include "engine/audio/mixer_audio_backend.h"

namespace engine {

AudioSystem::AudioSystem(const AudioSystemDef& def) {
    if (!def.headless) {
        std::string error;
        backend_ = MixerAudioBackend::open(def.layeredVoices, error);
        if (!backend_)
            std::fprintf(stderr, "warning: audio: cannot open an audio device (%s); sound is simulated silently\n",
                         error.c_str());
    }
    // Reached both when headless and after a failed open, so backend_ is set from here on and
    // backend() can dereference it.
    if (!backend_) backend_ = std::make_unique<DummyAudioBackend>(def.layeredVoices);
    mixer_.setChangeHandler([this] { applyGains(); });
}

// Defined here because the header only declares AudioBackend, and destroying the unique_ptr needs
// the full type.
AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::current() { return Engine::exists() ? Engine::current().module<AudioSystem>() : nullptr; }

const char* AudioSystem::backendName() const { return backend_->name(); }
bool AudioSystem::simulated() const { return dynamic_cast<const DummyAudioBackend*>(backend_.get()) != nullptr; }

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.f, 1.f);
    applyGains();
}

float AudioSystem::outputGain() const { return mixer_.masterGain() * listenerVolume_; }

// Unscaled time keeps simulated clips at real speed when game time is scaled.
void AudioSystem::beginFrame() { backend_->advance(Engine::current().time().unscaledDeltaTime()); }

void AudioSystem::add(AudioSource* source) { sources_.push_back(source); }
void AudioSystem::remove(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::applyGains() {
    for (AudioSource* s : sources_) s->applyGains();
}

}  // namespace engine
