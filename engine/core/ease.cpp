/*
 * Turns a time into progress by running the chosen tweeny curve from 0 to 1; Linear needs no call.
 */
#include "engine/core/ease.h"

#include <algorithm>

#include <tweeny/easing.h>

namespace engine {

float easeValue(Ease ease, float t) {
    // A time past the end is held there: 1.3 becomes 1. Only the input is clamped, so a curve's
    // result may still leave 0..1.
    t = std::clamp(t, 0.f, 1.f);
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::SineIn: return E::sinusoidalIn.run(t, 0.f, 1.f);
        case Ease::SineOut: return E::sinusoidalOut.run(t, 0.f, 1.f);
        case Ease::SineInOut: return E::sinusoidalInOut.run(t, 0.f, 1.f);
        case Ease::QuadIn: return E::quadraticIn.run(t, 0.f, 1.f);
        case Ease::QuadOut: return E::quadraticOut.run(t, 0.f, 1.f);
        case Ease::QuadInOut: return E::quadraticInOut.run(t, 0.f, 1.f);
        case Ease::CubicIn: return E::cubicIn.run(t, 0.f, 1.f);
        case Ease::CubicOut: return E::cubicOut.run(t, 0.f, 1.f);
        case Ease::CubicInOut: return E::cubicInOut.run(t, 0.f, 1.f);
        case Ease::BackIn: return E::backIn.run(t, 0.f, 1.f);
        case Ease::BackOut: return E::backOut.run(t, 0.f, 1.f);
        case Ease::BounceOut: return E::bounceOut.run(t, 0.f, 1.f);
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace engine
