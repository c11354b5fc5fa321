/*
 * Turns an authored controller into index-based tables, all within the constructor. Parameters go
 * first because conditions resolve to their indexes; then, layer by layer, the states with their
 * clips' curves and events, and after them the transitions, which refer to those states. Channels
 * and targets are numbered across the whole controller, while state indexes count within their
 * layer. A faulty piece is reported with its place in the record and then dropped or given a
 * default.
 */
#include "engine/anim/controller_graph.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace engine {

namespace {

// Authoring faults drop the faulty piece and keep the rest playable.
void warn(const AnimatorController& controller, const std::string& place, const std::string& message) {
    const std::string file = controller.sourcePath.empty() ? "(inline controller)" : controller.sourcePath;
    std::fprintf(stderr, "warning: %s: %s: %s\n", file.c_str(), place.c_str(), message.c_str());
}

bool conditionFits(AnimatorParameterType type, ConditionMode mode) {
    using T = AnimatorParameterType;
    using M = ConditionMode;
    switch (type) {
        case T::Trigger: return mode == M::If;
        case T::Bool: return mode == M::If || mode == M::IfNot;
        case T::Int: return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
        case T::Float: return mode == M::Greater || mode == M::Less;
    }
    return false;
}

}  // namespace

ControllerGraph::ControllerGraph(const AnimatorController& controller) {
    for (std::size_t i = 0; i < controller.parameters.size(); ++i) {
        const AnimatorParameter& p = controller.parameters[i];
        const std::uint32_t id = animatorParamId(p.name);
        // Compares hashed ids, not text, and looks only at the parameters kept so far, so the
        // first declaration wins and later ones leave no gap in the indexes.
        if (parameterIndex(id) >= 0) {
            warn(controller, "/parameters/" + std::to_string(i), "parameter \"" + p.name + "\" is declared twice");
            continue;
        }
        parameters.push_back({id, p.name, p.type, p.defaultValue});
    }

    // One map serves all layers: two layers that animate the same property of the same path get
    // the same channel number, numbered in order of first appearance.
    std::map<std::pair<std::string, AnimatedProperty>, int> channelOf;
    auto channelFor = [&](const std::string& path, AnimatedProperty property) {
        // The number given to a new key is the index that the push_back further down fills, so
        // nothing may be added to channels in between.
        auto [it, added] = channelOf.try_emplace({path, property}, static_cast<int>(channels.size()));
        if (!added) return it->second;
        auto target = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.path == path; });
        if (target == targets.end()) {
            Target fresh{path, {}};
            fresh.channels.fill(-1);
            targets.push_back(fresh);
            // The push_back may have moved the array, so the iterator is taken afresh.
            target = targets.end() - 1;
        }
        target->channels[static_cast<std::size_t>(property)] = it->second;
        channels.push_back({static_cast<int>(target - targets.begin()), property});
        return it->second;
    };

    // Fills `out` and returns true, or warns and returns false. After a false, `out` may be half
    // filled and the caller must discard it.
    auto resolveTransition =
        [&](const AnimatorTransition& t, const Layer& layer, const std::string& place, Transition& out) {
        out.to = -1;
        for (std::size_t s = 0; s < layer.states.size(); ++s)
            if (layer.states[s].name == t.to) out.to = static_cast<int>(s);
        if (out.to < 0) {
            warn(controller, place + "/to", "no state \"" + t.to + "\" in this layer; transition ignored");
            return false;
        }
        out.toSelf = t.toSelf;
        // A negative blend time counts as 0.
        out.blendTime = std::max(0.f, t.blendTime);
        out.hasExitTime = t.hasExitTime;
        out.exitTime = t.exitTime;
        for (std::size_t c = 0; c < t.conditions.size(); ++c) {
            const AnimatorCondition& cond = t.conditions[c];
            const std::string where = place + "/conditions/" + std::to_string(c);
            const int index = parameterIndex(animatorParamId(cond.parameter));
            if (index < 0) {
                warn(controller, where, "no parameter \"" + cond.parameter + "\"; transition ignored");
                return false;
            }
            if (!conditionFits(parameters[static_cast<std::size_t>(index)].type, cond.mode)) {
                warn(controller, where,
                     "this mode does not apply to parameter \"" + cond.parameter + "\"'s type; transition ignored");
                // One bad condition drops the whole transition: all conditions must hold, so
                // leaving out just this one would let the transition fire more readily than
                // authored.
                return false;
            }
            out.conditions.push_back({index, cond.mode, cond.threshold});
        }
        return true;
    };

    for (std::size_t l = 0; l < controller.layers.size(); ++l) {
        const AnimatorLayer& authored = controller.layers[l];
        const std::string layerPlace = "/layers/" + std::to_string(l);
        Layer& layer = layers.emplace_back();
        layer.name = authored.name;
        layer.weight = std::clamp(authored.weight, 0.f, 1.f);
        for (const AnimatorState& s : authored.states) {
            // The cap leaves indexes 0 to 32767, the largest a signed 16-bit integer holds.
            if (layer.states.size() == kMaxStates) {
                warn(controller, layerPlace + "/states",
                     "more than " + std::to_string(kMaxStates) + " states; the states from \"" + s.name +
                         "\" on are dropped");
                break;
            }
            State& state = layer.states.emplace_back();
            state.name = s.name;
            state.speed = s.speed;
            // Without a clip the state keeps a length of 0 and has no tracks or events, but it
            // still takes an index and can be a transition's target.
            if (!s.clip) continue;
            state.length = s.clip->duration();
            state.loop = s.clip->loop;
            const std::string clipFile = s.clip->sourcePath.empty() ? "state \"" + s.name + "\"" : s.clip->sourcePath;
            // By reference, since the tracks store the address of each curve inside the clip; a
            // copy would leave them dangling.
            for (const ClipCurve& c : s.clip->curves) {
                // Skipped before a channel is asked for, so an empty curve does not make its
                // property count as animated.
                if (c.curve.empty()) continue;
                const int channel = channelFor(c.path, c.property);
                // The same path and property yield the same channel, so comparing channel numbers
                // within this state is enough to find a repeat.
                const bool twice = std::any_of(state.tracks.begin(), state.tracks.end(),
                                               [&](const Track& t) { return t.channel == channel; });
                if (twice)
                    warn(controller, layerPlace,
                         "clip of " + clipFile + " animates one property of \"" + c.path +
                             "\" twice; the first curve is used");
                else state.tracks.push_back({channel, &c.curve});
            }
            for (const ClipEvent& e : s.clip->events) state.events.push_back({e.time, animatorParamId(e.name)});
            // Stable, so events at the same time keep their order in the clip.
            std::stable_sort(state.events.begin(), state.events.end(),
                             [](const EventAt& a, const EventAt& b) { return a.time < b.time; });
        }
        if (layer.states.empty()) {
            warn(controller, layerPlace + "/states", "a layer without states plays nothing");
            // A blank state stands in, so that the default index 0 refers to something in every
            // layer.
            layer.states.emplace_back();
        }
        if (!authored.defaultState.empty()) {
            auto it = std::find_if(layer.states.begin(), layer.states.end(),
                                   [&](const State& s) { return s.name == authored.defaultState; });
            if (it == layer.states.end())
                warn(controller, layerPlace + "/defaultState",
                     "no state \"" + authored.defaultState + "\"; the first state is the default");
            else layer.defaultState = static_cast<int>(it - layer.states.begin());
        }
        // Runs once the layer's states are complete, because a transition may lead to a state
        // listed later than the one it leaves.
        for (std::size_t t = 0; t < authored.transitions.size(); ++t) {
            const AnimatorTransition& authoredT = authored.transitions[t];
            const std::string place = layerPlace + "/transitions/" + std::to_string(t);
            Transition resolved;
            if (!resolveTransition(authoredT, layer, place, resolved)) continue;
            // Kept once on the layer instead of copied into each state; `from` is not looked at
            // here.
            if (authoredT.anyState) {
                layer.anyState.push_back(std::move(resolved));
                continue;
            }
            auto from = std::find_if(layer.states.begin(), layer.states.end(),
                                     [&](const State& s) { return s.name == authoredT.from; });
            if (from == layer.states.end()) {
                warn(controller, place + "/from",
                     "no state \"" + authoredT.from + "\" in this layer; transition ignored");
                continue;
            }
            from->transitions.push_back(std::move(resolved));
        }
        auto timed = [](const Transition& t) { return t.hasExitTime; };
        const bool anyStateTimed = std::any_of(layer.anyState.begin(), layer.anyState.end(), timed);
        // Worked out last, when every transition is in its list. A single any-state transition
        // with an exit time marks all states of the layer; otherwise a state is marked only by its
        // own.
        for (State& state : layer.states)
            state.exitTimed = anyStateTimed || std::any_of(state.transitions.begin(), state.transitions.end(), timed);
    }
}

// A linear scan that returns -1 when the id is absent. The constructor calls it too, while the
// list is still being filled.
int ControllerGraph::parameterIndex(std::uint32_t id) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
