#pragma once
// Plays a clip each time the Button on the same object is clicked, as a
// layered one-shot on an AudioSource (the named one, else the one on the same
// object), so quick taps overlap instead of cutting each other. Authored in
// content beside the Button; listens only while enabled.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

class Button;

class PlaySoundOnClick final : public Component {
    ENGINE_REFLECTED(PlaySoundOnClick)
public:
    AudioClipPtr clip;
    float volume = 1;            // 0..1, scales the source's volume for this clip
    Handle<AudioSource> source;  // null: the AudioSource on this object

    static void describe(Fields<PlaySoundOnClick>& f);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void play();

    Handle<Button> button_;
    Subscription subscription_;
    bool reportedSilent_ = false;  // a missing source is reported once
};

}  // namespace engine
