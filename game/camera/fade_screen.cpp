/*
 * Fades one image's alpha with a single tween held in _fade. The public fades all go through
 * FadeTo, which kills the running tween and starts from the current alpha, while SetAlpha keeps
 * touch blocking in step with the value.
 */
#include "game/camera/fade_screen.h"

#include <cstdio>

#include "engine/ui/image.h"

namespace game {

void FadeScreen::describe(engine::Fields<FadeScreen>& f) {
    f.add("_image", &FadeScreen::_image, "the full-screen image whose alpha is faded (0 clear, 1 covering)");
}

void FadeScreen::awake() {
    // Writes the authored alpha back unchanged, so that touchTarget agrees with it before the
    // first fade.
    if (_image) SetAlpha(Alpha());
    else
        std::fprintf(stderr, "warning: %s: FadeScreen has no _image; its fades show nothing\n",
                     object().path().c_str());
}

void FadeScreen::FadeIn(float duration) { FadeTo(1.f, duration); }

void FadeScreen::FadeOut(float duration) { FadeTo(0.f, duration); }

void FadeScreen::Switch(float showDuration, float hideDuration, std::function<void()> completed) {
    FadeTo(1.f, showDuration)
        .onComplete([screen = engine::Handle<FadeScreen>(this), hideDuration, completed = std::move(completed)] {
            if (completed) completed();
            // Tested after `completed` has run, since that call may have removed this screen; a
            // handle is captured instead of `this` for that reason.
            if (screen) screen->FadeOut(hideDuration);
        });
}

float FadeScreen::Alpha() const {
    const engine::Image* image = _image.get();
    return image ? image->color.a : 0.f;
}

engine::TweenHandle FadeScreen::FadeTo(float alpha, float duration) {
    // Otherwise the old and new tweens would both write the alpha.
    _fade.kill();
    _fade = engine::tween::value(&object(), Alpha(), alpha, duration, [this](float value) { SetAlpha(value); })
                .ease(engine::Ease::Linear)
                .realTime();
    return _fade;
}

void FadeScreen::SetAlpha(float alpha) {
    engine::Image* image = _image.get();
    if (!image) return;
    image->color.a = alpha;
    image->touchTarget = alpha > 0.f;
}

ENGINE_REGISTER(FadeScreen)

}  // namespace game
