#pragma once
// A full-screen cover whose transparency is faded in real time, so it fades
// while the game is paused. Every fade starts from the alpha the cover has,
// and a new fade takes over from one still running. While the cover shows at
// all it also takes the touches meant for what lies beneath.
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Image;
}

namespace game {

class FadeScreen final : public engine::Component {
    ENGINE_REFLECTED(FadeScreen)
public:
    static void describe(engine::Fields<FadeScreen>& f);

    // To fully covering over `duration` seconds.
    void FadeIn(float duration);
    // To clear.
    void FadeOut(float duration);
    // Covers over `showDuration`, then runs `completed` (may be empty) and
    // clears over `hideDuration`.
    void Switch(float showDuration, float hideDuration, std::function<void()> completed);

    // 0 clear .. 1 covering; 0 without an image.
    float Alpha() const;

protected:
    void awake() override;

private:
    engine::TweenHandle FadeTo(float alpha, float duration);
    void SetAlpha(float alpha);

    engine::Handle<engine::Image> _image;
    engine::TweenHandle _fade;
};

}  // namespace game
