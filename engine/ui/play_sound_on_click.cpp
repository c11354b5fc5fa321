/*
 * Ties button clicks to a one-shot sound: enabling subscribes to the Button on the same object,
 * and disabling drops that subscription. Each click looks the audio source up afresh, so one
 * assigned or added later is picked up.
 */
#include "engine/ui/play_sound_on_click.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/button.h"

namespace engine {

ENGINE_REGISTER(PlaySoundOnClick)

void PlaySoundOnClick::describe(Fields<PlaySoundOnClick>& f) {
    f.add("clip", &PlaySoundOnClick::clip, "played on each click")
        .add("volume", &PlaySoundOnClick::volume, "0..1, on top of the source's volume")
        .add("source", &PlaySoundOnClick::source, "plays on this source; null: the AudioSource on this object");
}

void PlaySoundOnClick::onEnable() {
    Button* button = object().getComponent<Button>();
    if (!button) {
        // Content mistake: say where, and stay silent rather than fail.
        std::fprintf(stderr, "PlaySoundOnClick: %s: no Button on this object; it plays nothing\n",
                     object().path().c_str());
        return;
    }
    button_ = button;
    // The binding outlives this call, so it reaches the component through a handle.
    subscription_ = button->clicked.subscribe([self = Handle<PlaySoundOnClick>(this)] {
        if (PlaySoundOnClick* s = self.get()) s->play();
    });
}

void PlaySoundOnClick::onDisable() {
    // The handle is null when onEnable() found no button, and then there is nothing to
    // unsubscribe.
    if (Button* button = button_.get()) button->clicked.unsubscribe(subscription_);
    button_ = nullptr;
    subscription_ = {};
}

void PlaySoundOnClick::play() {
    AudioSource* target = source.get();
    if (!target) target = object().getComponent<AudioSource>();
    if (!target) {
        // The flag is not reset on disable, so the message appears once per component.
        if (reportedSilent_) return;
        reportedSilent_ = true;
        std::fprintf(stderr, "PlaySoundOnClick: %s: no AudioSource to play on; the click is silent\n",
                     object().path().c_str());
        return;
    }
    // Without a clip the click is silent and unreported; a volume of 1.5 plays as 1.
    if (clip) target->playOneShot(clip, std::clamp(volume, 0.f, 1.f));
}

}  // namespace engine
