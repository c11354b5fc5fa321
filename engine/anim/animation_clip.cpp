/*
 * Registers the clip record, lists its fields for content and works out its playing time, where a
 * positive authored length wins over the curves.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER(AnimationClip)

void AnimationClip::describe(Fields<AnimationClip>& f) {
    f.add("length", &AnimationClip::length, "seconds; 0 takes the last key of any curve")
        .add("loop", &AnimationClip::loop, "wraps around at the end instead of holding the last pose")
        .add("curves", &AnimationClip::curves)
        .add("events", &AnimationClip::events);
}

float AnimationClip::duration() const {
    if (length > 0.f) return length;
    // A clip without curves keeps this 0.
    float last = 0.f;
    for (const ClipCurve& c : curves) last = std::max(last, c.curve.duration());
    return last;
}

}  // namespace engine
