/*
 * Animates one vec2 field of a rect through a shared helper that takes the field as a member
 * pointer; the two public functions only choose position or scale. The returned handle lets the
 * caller add easing, a delay or a completion callback.
 */
#include "game/ui/rect_tweens.h"

#include <glm/common.hpp>

namespace game {

namespace {

engine::TweenHandle TweenRectField(engine::RectTransform& rect, glm::vec2 engine::RectTransform::*field, glm::vec2 from,
                                   glm::vec2 to, float duration) {
    rect.*field = from;
    engine::Handle<engine::RectTransform> target(&rect);
    // Easing overshoots (back-out) show as a progress beyond 1; mixing
    // unclamped keeps that overshoot.
    return engine::tween::value(&rect.object(), 0.f, 1.f, duration, [target, field, from, to](float t) {
        // Going from 0 to 100, a back-out progress of 1.1 writes 110 before the field settles on
        // 100.
        if (engine::RectTransform* r = target.get()) r->*field = from + (to - from) * t;
    });
}

}  // namespace

engine::TweenHandle TweenRectPosition(engine::RectTransform& rect, glm::vec2 from, glm::vec2 to, float duration) {
    return TweenRectField(rect, &engine::RectTransform::position, from, to, duration);
}

engine::TweenHandle TweenRectScale(engine::RectTransform& rect, glm::vec2 from, glm::vec2 to, float duration) {
    return TweenRectField(rect, &engine::RectTransform::scale, from, to, duration);
}

}  // namespace game
