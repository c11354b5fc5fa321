/*
 * Forwards sound requests to the audio container and keeps the player's switch in step in three
 * places: this object, the preferences and the master level. The container is fetched from its
 * handle on every call, and a call that finds none does nothing, except that a stop-music callback
 * still runs.
 */
#include "game/feedback/audio_system.h"

#include "game/feedback/audio_container.h"
#include "game/progress/prefs_container.h"

namespace game {

AudioSystem::AudioSystem(AudioContainer* audioContainer)
    : _isUseAudio(PrefsContainer::IsSwitchOn(PrefsContainer::IS_USE_AUDIO)), _audioContainer(audioContainer) {
    // Applied at construction so that the master level matches the stored switch before anything
    // plays.
    if (AudioContainer* container = _audioContainer.get()) container->SetMasterVolume(_isUseAudio);
}

void AudioSystem::SetAudioActive(bool value) {
    _isUseAudio = value;
    PrefsContainer::SetSwitch(PrefsContainer::IS_USE_AUDIO, value);
    if (AudioContainer* container = _audioContainer.get()) container->SetMasterVolume(value);
}

void AudioSystem::PlaySound(AudioType type, bool layered) {
    if (!_isUseAudio) return;
    if (AudioContainer* container = _audioContainer.get()) container->PlaySound(type, layered);
}

void AudioSystem::PlaySoundVariant(AudioType type, bool layered, int variant) {
    if (!_isUseAudio) return;
    if (AudioContainer* container = _audioContainer.get()) container->PlaySoundVariant(type, layered, variant);
}

// Not gated by the switch: a piece requested while sound is off must already be running when the
// player turns sound on.
void AudioSystem::PlayBackgroundMusic(MusicType type) {
    if (AudioContainer* container = _audioContainer.get()) container->PlayMusic(type);
}

void AudioSystem::SmoothStopMusic(float delay, std::function<void()> callback) {
    if (AudioContainer* container = _audioContainer.get()) container->StopMusic(delay, std::move(callback));
    else if (callback) callback();
}

void AudioSystem::SetMusicVolumeHalf() {
    if (AudioContainer* container = _audioContainer.get()) container->SetMusicQuieter();
}

void AudioSystem::SetMusicVolumeDefault() {
    if (AudioContainer* container = _audioContainer.get()) container->SetMusicDefaultVolume();
}

}  // namespace game
