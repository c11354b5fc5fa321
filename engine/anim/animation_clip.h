#pragma once
// A keyframed clip: curves on transform properties of named child objects,
// and named events at times. Authored in content as a configuration record
// (inline in a controller or in a file of its own). See anim.h.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/reflect.h"
#include "engine/core/reflect_codecs.h"

namespace engine {

// The properties a clip can animate, all in the target's local space.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,  // Euler degrees
    ScaleX,
    ScaleY,
    ScaleZ,
    Active,  // the object's own active flag: on above 0.5
};
constexpr auto enumNames(AnimatedProperty) {
    using P = AnimatedProperty;
    return std::array<std::pair<P, const char*>, 10>{{
        {P::PositionX, "PositionX"},
        {P::PositionY, "PositionY"},
        {P::PositionZ, "PositionZ"},
        {P::RotationX, "RotationX"},
        {P::RotationY, "RotationY"},
        {P::RotationZ, "RotationZ"},
        {P::ScaleX, "ScaleX"},
        {P::ScaleY, "ScaleY"},
        {P::ScaleZ, "ScaleZ"},
        {P::Active, "Active"},
    }};
}

// One animated property of one object. `path` names the object below the
// animator's object ("Body/ArmR"); empty for the animator's object itself.
struct ClipCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;
    static void describe(StructFields<ClipCurve>& f) {
        f.add("path", &ClipCurve::path, "object below the animator, names joined by '/'; empty for itself")
            .add("property", &ClipCurve::property, "animated local transform property")
            .add("curve", &ClipCurve::curve, "value over clip time in seconds");
    }
};

// Raised through Animator::clipEvent(name) when playback passes `time`.
struct ClipEvent {
    float time = 0;
    std::string name;
    static void describe(StructFields<ClipEvent>& f) {
        f.add("time", &ClipEvent::time, "seconds from the clip start").add("name", &ClipEvent::name);
    }
};

class AnimationClip final : public Record {
    ENGINE_REFLECTED(AnimationClip)
public:
    float length = 0;  // 0: the last key of any curve
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;

    // The playback length: `length`, or the last key time when it is 0.
    float duration() const;

    static void describe(Fields<AnimationClip>& f);
};

}  // namespace engine
