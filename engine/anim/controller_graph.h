#pragma once
// The index-resolved form of an AnimatorController (internal to the module):
// parameters by hashed id, states and transitions by index, and every
// animated (path, property) pair as a numbered channel, so animators work on
// flat arrays and never look names up while playing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace engine {

class ControllerGraph {
public:
    struct Parameter {
        std::uint32_t id = 0;
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float defaultValue = 0;
    };
    struct Condition {
        int parameter = 0;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int to = 0;
        bool toSelf = false;
        float blendTime = 0;
        bool hasExitTime = false;
        float exitTime = 1;
        std::vector<Condition> conditions;
    };
    struct Track {
        int channel = 0;
        const AnimationCurve* curve = nullptr;
    };
    struct EventAt {
        float time = 0;
        std::uint32_t id = 0;  // animatorParamId of the event name
    };
    struct State {
        std::string name;
        float length = 0;
        bool loop = false;
        float speed = 1;
        std::vector<Track> tracks;
        std::vector<EventAt> events;  // sorted by time
        std::vector<Transition> transitions;
        // Whether a transition out of it (its own or the layer's any-state
        // ones) waits for an exit time: only then can the answer change
        // while the parameters stay the same.
        bool exitTimed = false;
    };
    // The states a layer holds, so that an animator keeps a state's index in
    // 16 bits; an authored layer's states past these are dropped.
    static constexpr std::size_t kMaxStates = 32768;
    struct Layer {
        std::string name;
        float weight = 1;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyState;
    };
    // One animated object: its channel per property, -1 where not animated.
    struct Target {
        std::string path;
        std::array<int, 10> channels;
    };
    struct Channel {
        int target = 0;
        AnimatedProperty property = AnimatedProperty::PositionX;
    };

    // Builds from `controller`, which must outlive the graph (it owns the
    // clips the tracks point into).
    explicit ControllerGraph(const AnimatorController& controller);

    int parameterIndex(std::uint32_t id) const;

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
    std::vector<Target> targets;
    std::vector<Channel> channels;
};

}  // namespace engine
