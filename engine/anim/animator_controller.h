#pragma once
// An animator controller: parameters, and layers of states that play clips
// with transitions between them on parameter conditions. Authored in content
// as a configuration record; read-only once loaded, shared by every animator
// that names it. See anim.h.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

class ControllerGraph;

// The identifier of a parameter name (32-bit FNV-1a): computed once by the
// caller and kept, so setting a parameter never hashes or compares text.
constexpr std::uint32_t animatorParamId(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

enum class AnimatorParameterType { Trigger, Bool, Int, Float };
constexpr auto enumNames(AnimatorParameterType) {
    using T = AnimatorParameterType;
    return std::array<std::pair<T, const char*>, 4>{
        {{T::Trigger, "Trigger"}, {T::Bool, "Bool"}, {T::Int, "Int"}, {T::Float, "Float"}}};
}

// If: a trigger is set or a bool is true. IfNot: a bool is false.
// Greater, Less: ints and floats. Equals, NotEqual: ints.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
constexpr auto enumNames(ConditionMode) {
    using M = ConditionMode;
    return std::array<std::pair<M, const char*>, 6>{{{M::If, "If"},
                                                     {M::IfNot, "IfNot"},
                                                     {M::Greater, "Greater"},
                                                     {M::Less, "Less"},
                                                     {M::Equals, "Equals"},
                                                     {M::NotEqual, "NotEqual"}}};
}

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools: non-zero is true; ints: truncated
    static void describe(StructFields<AnimatorParameter>& f) {
        f.add("name", &AnimatorParameter::name)
            .add("type", &AnimatorParameter::type)
            .add("defaultValue", &AnimatorParameter::defaultValue);
    }
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    static void describe(StructFields<AnimatorCondition>& f) {
        f.add("parameter", &AnimatorCondition::parameter)
            .add("mode", &AnimatorCondition::mode)
            .add("threshold", &AnimatorCondition::threshold, "compared value for Greater, Less, Equals, NotEqual");
    }
};

struct AnimatorTransition {
    bool anyState = false;  // leaves any state; its own target only with `toSelf`
    bool toSelf = false;    // an any-state transition may restart its target
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    float blendTime = 0;                        // seconds of cross-fade
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of `from` (1 = one clip length) before it may fire
    static void describe(StructFields<AnimatorTransition>& f) {
        f.add("anyState", &AnimatorTransition::anyState, "leaves any state instead of `from`")
            .add("toSelf", &AnimatorTransition::toSelf, "any-state only: may restart its own target")
            .add("from", &AnimatorTransition::from)
            .add("to", &AnimatorTransition::to)
            .add("conditions", &AnimatorTransition::conditions)
            .add("blendTime", &AnimatorTransition::blendTime, "seconds")
            .add("hasExitTime", &AnimatorTransition::hasExitTime)
            .add("exitTime", &AnimatorTransition::exitTime, "normalised time of the state it leaves");
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // none: holds the pose of the layers below
    float speed = 1;
    static void describe(StructFields<AnimatorState>& f) {
        f.add("name", &AnimatorState::name)
            .add("clip", &AnimatorState::clip)
            .add("speed", &AnimatorState::speed, "playback rate of the clip");
    }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    static void describe(StructFields<AnimatorLayer>& f) {
        f.add("name", &AnimatorLayer::name)
            .add("weight", &AnimatorLayer::weight, "0..1, blends over the layers above it in the list")
            .add("defaultState", &AnimatorLayer::defaultState, "empty: the first state")
            .add("states", &AnimatorLayer::states)
            .add("transitions", &AnimatorLayer::transitions);
    }
};

class AnimatorController final : public Record {
    ENGINE_REFLECTED(AnimatorController)
public:
    AnimatorController();
    ~AnimatorController() override;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    // The checked, index-resolved form the animators run on, built on first
    // use; authoring faults are reported once, naming the file and place.
    const ControllerGraph& graph() const;

    static void describe(Fields<AnimatorController>& f);

private:
    mutable std::shared_ptr<const ControllerGraph> graph_;
};

}  // namespace engine
