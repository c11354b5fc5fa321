/*
 * Plays a controller's graph on the children of one object. bind() resolves the graph's targets to
 * objects and reads the rest pose, then resetPlayback() rebuilds parameter values and layer
 * states; advance() relies on both. Each advance() steps the clocks layer by layer, lets
 * checkTransitions() pick new states, works out the pose in a scratch shared by all animators,
 * writes it to the transforms and raises the collected clip events last. Parameter writes raise
 * valuesVersion_, which lets a layer skip transition checks while nothing has changed.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "engine/anim/animator_system.h"
#include "engine/anim/controller_graph.h"

namespace engine {

ENGINE_REGISTER(Animator)

namespace {

// Has static lifetime so that currentStateName() can return a reference even for a layer that does
// not exist.
const std::string kNoState;

// Layer clocks run on past the end of a state, so the wrap or the hold happens here: at time 2.5 a
// state of length 1 samples 0.5 when it loops and 1 when it does not. The early return keeps a
// zero length away from fmod, which would give NaN.
float sampleTime(const ControllerGraph::State& state, float time) {
    if (state.length <= 0.f) return 0.f;
    return state.loop ? std::fmod(time, state.length) : std::min(time, state.length);
}

// Depends on the order of AnimatedProperty, three axes to a group: RotationY is 4, so it reads
// axis 4 - 3 = 1 of the angles. Reordering the enum breaks this and applyPose().
float readProperty(const Transform& t, AnimatedProperty property) {
    const int p = static_cast<int>(property);
    if (p <= 2) return t.localPosition()[p];
    if (p <= 5) return t.localEulerAngles()[p - 3];
    if (p <= 8) return t.localScale()[p - 6];
    return t.object().activeSelf() ? 1.f : 0.f;
}

}  // namespace

// The working arrays of a pose: the layers' sum per channel, the values the
// playing states sample and which channels they sampled. A pose is worked
// out and written within one advance, so one set serves every animator and
// stays in the cache through the pass, where arrays of each animator's own
// would be fetched from all over the heap and written back. The marks tell
// the channels one layer sampled from those of any evaluation before.
struct PoseScratch {
    // A sampled value counts only where its mark equals the current one; anything else in these
    // arrays is left over from another layer or animator.
    std::vector<float> pose, fromValue, toValue;
    std::vector<std::uint32_t> fromMark, toMark;
    std::vector<int> touched;
    std::uint32_t mark = 0;

    // Sized for `channels`; the previous marks stay, none equal to the next.
    void reserveChannels(std::size_t channels) {
        // The arrays grow and never shrink, so they may be longer than the channel list of the
        // animator at hand.
        if (fromMark.size() >= channels) return;
        fromValue.resize(channels);
        toValue.resize(channels);
        fromMark.resize(channels, 0);
        toMark.resize(channels, 0);
    }
    // A mark no channel holds yet.
    std::uint32_t nextMark() {
        // When the counter wraps to 0, old marks could match new ones again. All are cleared then
        // and counting restarts at 1, because 0 is what cleared and newly added entries hold.
        if (++mark == 0) {
            std::fill(fromMark.begin(), fromMark.end(), 0);
            std::fill(toMark.begin(), toMark.end(), 0);
            mark = 1;
        }
        return mark;
    }
};

namespace {

// Main thread only, as every animator.
PoseScratch& poseScratch() {
    static PoseScratch scratch;
    return scratch;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::describe(Fields<Animator>& f) {
    f.add("controller", &Animator::controller_, "the controller record it plays")
        .add("speed", &Animator::speed_, "playback rate of every layer")
        .add("realTime", &Animator::realTime_, "plays on unscaled time, also while the game is paused");
}

// A live animator binds to the new controller at once. A disabled one only clears boundOnce_, and
// its next onEnable() binds.
void Animator::setController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    boundOnce_ = false;
    // The graph belongs to the controller just replaced, which may be gone by now.
    graph_ = nullptr;
    if (isActiveAndEnabled()) {
        bind();
        resetPlayback();
    }
}

void Animator::onEnable() {
    // Later enables keep the handles and the rest pose. Reading the rest pose again here would
    // take whatever pose the last playback left behind as the rest.
    if (!boundOnce_) bind();
    resetPlayback();
    if (AnimatorSystem* system = AnimatorSystem::current()) system->add(this);
}

void Animator::onDisable() {
    if (AnimatorSystem* system = AnimatorSystem::current()) system->remove(this);
}

// Reads the rest pose from the transforms as they stand now, so values written by playback so far
// become the new rest. Layers and parameters start over.
void Animator::rebind() {
    bind();
    resetPlayback();
}

void Animator::bind() {
    boundOnce_ = true;
    graph_ = controller_ ? &controller_->graph() : nullptr;
    // bound_ runs parallel to graph_->targets and rest_ to graph_->channels; the rest of the class
    // uses one index for both.
    bound_.clear();
    rest_.clear();
    if (!graph_) return;
    for (const ControllerGraph::Target& target : graph_->targets) {
        Object* found = target.path.empty() ? &object() : object().findChild(target.path);
        if (!found) {
            const std::string file = controller_->sourcePath.empty() ? "(inline controller)" : controller_->sourcePath;
            std::fprintf(stderr, "warning: %s: animator on \"%s\" has no child \"%s\"; its curves are skipped\n",
                         file.c_str(), object().path().c_str(), target.path.c_str());
        }
        // A missing child still gets an entry, with null pointers, to keep the indices in step
        // with the targets.
        bound_.push_back({found, found ? &found->transform() : nullptr});
    }
    const std::size_t channels = graph_->channels.size();
    // Channels of a missing child stay at 0, which is never written because applyPose() skips that
    // target.
    rest_.resize(channels, 0.f);
    for (std::size_t c = 0; c < channels; ++c) {
        const ControllerGraph::Channel& channel = graph_->channels[c];
        if (Object* o = bound_[static_cast<std::size_t>(channel.target)].object.get())
            rest_[c] = readProperty(o->transform(), channel.property);
    }
    // Forgets the angles of earlier writes, so the first turn after binding starts from the
    // transform's real orientation.
    turns_.assign(bound_.size(), {});
    driven_.assign(channels, 0);
}

// Must follow bind(), since it reads graph_. Weights set through setLayerWeight() and events not
// yet raised are lost here.
void Animator::resetPlayback() {
    values_.clear();
    layers_.clear();
    pendingEvents_.clear();
    if (!graph_) return;
    // Fills values_ in the order of the graph's parameters, so one index fits both. An Int with
    // default 3 becomes {3.0, 3}; a Float keeps 0 in its integer half.
    for (const ControllerGraph::Parameter& p : graph_->parameters)
        values_.push_back(
            {p.defaultValue, p.type == AnimatorParameterType::Float ? 0 : static_cast<int>(p.defaultValue)});
    for (const ControllerGraph::Layer& layer : graph_->layers) {
        LayerState state;
        state.state = layer.defaultState;
        state.weight = layer.weight;
        layers_.push_back(state);
    }
}

// Parameters ------------------------------------------------------------------

void Animator::warnOnce(ParamId id, const char* problem) const {
    // Shared by all animators and keyed by controller and parameter, so a hundred objects with one
    // controller warn once. A second, different problem with the same parameter stays silent too.
    static std::set<std::pair<const void*, ParamId>> warned;
    if (!warned.insert({controller_.get(), id}).second) return;
    const std::string file = !controller_                      ? "(no controller)"
                             : controller_->sourcePath.empty() ? "(inline controller)"
                                                               : controller_->sourcePath;
    std::fprintf(stderr, "warning: %s: animator on \"%s\": parameter #%08x %s\n", file.c_str(),
                 objectPtr() ? object().path().c_str() : "?", static_cast<unsigned>(id), problem);
}

const Animator::Value* Animator::value(ParamId id, AnimatorParameterType kind) const {
    // Without a graph the index is -1, so each access takes the warning path and the caller falls
    // back to a zero value or does nothing.
    const int index = graph_ ? graph_->parameterIndex(id) : -1;
    if (index < 0) {
        warnOnce(id, "is not in the controller; ignored");
        return nullptr;
    }
    const AnimatorParameterType type = graph_->parameters[static_cast<std::size_t>(index)].type;
    // A trigger may be read as a bool, because both keep their state in the integer half.
    const bool boolLike = kind == AnimatorParameterType::Bool && type == AnimatorParameterType::Trigger;
    if (type != kind && !boolLike) {
        warnOnce(id, "is used as another type than the controller declares; ignored");
        return nullptr;
    }
    // Points into values_, so it holds only until resetPlayback() refills that array.
    return &values_[static_cast<std::size_t>(index)];
}

Animator::Value* Animator::value(ParamId id, AnimatorParameterType kind, bool writing) {
    const Value* found = std::as_const(*this).value(id, kind);
    // The lookup above lets a trigger pass as a bool, which is right for reading but must be
    // refused for writing.
    if (writing && kind == AnimatorParameterType::Bool && found &&
        graph_->parameters[static_cast<std::size_t>(graph_->parameterIndex(id))].type != kind) {
        warnOnce(id, "is a trigger; set it with setTrigger");
        return nullptr;
    }
    // Counts the write before the caller stores the value. It also counts when the lookup failed
    // or the value stays the same, which costs no more than one needless transition check.
    if (writing) ++valuesVersion_;
    return const_cast<Value*>(found);
}

// Asks without a warning, so it suits code that must work with differing controllers.
bool Animator::hasParameter(ParamId id) const { return graph_ && graph_->parameterIndex(id) >= 0; }

// The trigger stays set across frames until a transition that tests it fires, resetTrigger()
// clears it or playback is reset.
void Animator::setTrigger(ParamId id) {
    if (Value* v = value(id, AnimatorParameterType::Trigger, true)) v->i = 1;
}
void Animator::resetTrigger(ParamId id) {
    if (Value* v = value(id, AnimatorParameterType::Trigger, true)) v->i = 0;
}
void Animator::setBool(ParamId id, bool on) {
    if (Value* v = value(id, AnimatorParameterType::Bool, true)) v->i = on ? 1 : 0;
}
void Animator::setInteger(ParamId id, int number) {
    if (Value* v = value(id, AnimatorParameterType::Int, true)) v->i = number;
}
void Animator::setFloat(ParamId id, float number) {
    if (Value* v = value(id, AnimatorParameterType::Float, true)) v->f = number;
}
bool Animator::getBool(ParamId id) const {
    const Value* v = value(id, AnimatorParameterType::Bool);
    return v && v->i != 0;
}
int Animator::getInteger(ParamId id) const {
    const Value* v = value(id, AnimatorParameterType::Int);
    return v ? v->i : 0;
}
float Animator::getFloat(ParamId id) const {
    const Value* v = value(id, AnimatorParameterType::Float);
    return v ? v->f : 0.f;
}

// Layers and state ------------------------------------------------------------

int Animator::layerIndex(std::string_view name) const {
    if (!graph_) return -1;
    for (std::size_t i = 0; i < graph_->layers.size(); ++i)
        if (graph_->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// Takes valid indices only, so check the -1 of layerIndex() first; currentStateName() and
// normalizedTime() accept it and this does not.
float Animator::layerWeight(int layer) const {
    assert(layer >= 0 && layer < layerCount() && "Animator::layerWeight: layer index out of range");
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
    assert(layer >= 0 && layer < layerCount() && "Animator::setLayerWeight: layer index out of range");
    // At weight 0 the layer leaves the pose alone, but its clocks, transitions and clip events go
    // on.
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

// During a blend this still names the state being left; the new name appears when the blend ends.
const std::string& Animator::currentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return kNoState;
    return graph_->layers[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(layers_[static_cast<std::size_t>(layer)].state)]
        .name;
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.f;
    const LayerState& l = layers_[static_cast<std::size_t>(layer)];
    const float length =
        graph_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(l.state)].length;
    // Not wrapped: a looping state of length 2 at time 5 gives 2.5. A state without length counts
    // as finished, the same reading checkTransitions() uses for exit times.
    return length > 0.f ? l.time / length : 1.f;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// Asking creates the entry, and stepState() collects events only once an entry exists, so ask
// before the event is due.
Event<>& Animator::clipEvent(std::string_view name) { return events_[animatorParamId(name)]; }

// Playback --------------------------------------------------------------------

void Animator::advance(float delta, bool pose) {
    if (!graph_) return;
    // Time never runs backwards: a negative speed holds the layers still.
    const float dt = std::max(0.f, delta * speed_);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        LayerState& l = layers_[i];
        stepState(i, l.state, l.time, l.entered, dt);
        if (l.next >= 0) {
            // Both states keep playing while they blend, and both can raise their clip events.
            stepState(i, l.next, l.nextTime, l.nextEntered, dt);
            l.blendElapsed += dt;
            if (l.blendElapsed >= l.blendTime) {
                // The incoming state takes over with the clock it has reached, so it does not jump
                // back to its start when the blend ends.
                l.state = l.next;
                l.time = l.nextTime;
                l.entered = l.nextEntered;
                l.next = -1;
            }
        }
        // A running blend is not interrupted: conditions are tested again in the step that ends
        // it, and triggers set meanwhile wait until then.
        if (l.next < 0) checkTransitions(i);
    }
    // Without a pose the clocks, transitions and events still advance; only the transforms are
    // left as they are.
    if (pose) {
        PoseScratch& scratch = poseScratch();
        evaluatePose(scratch);
        applyPose(scratch);
    }
    raisePendingEvents();
}

namespace {

// Every cache line of the `bytes` from `start`.
void prefetchSpan(const void* start, std::size_t bytes) {
    constexpr std::uintptr_t kCacheLine = 64;
    const auto first = reinterpret_cast<std::uintptr_t>(start) & ~(kCacheLine - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(start) + bytes;
    for (std::uintptr_t line = first; line < end; line += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace

// Treats the members from speed_ to turns_ as one span, so it depends on their order of
// declaration. A member moved outside that range is no longer fetched ahead.
void Animator::prefetchSelf() const {
    const auto* first = reinterpret_cast<const char*>(&speed_);
    prefetchSpan(first, static_cast<std::size_t>(reinterpret_cast<const char*>(&turns_ + 1) - first));
}

// Reads the array pointers out of the animator itself, so it gains most when prefetchSelf() has
// run some time before. prefetchParts() in turn reads the entries of bound_ fetched here.
void Animator::prefetchState(bool pose) const {
    __builtin_prefetch(layers_.data());
    __builtin_prefetch(values_.data());
    if (!pose) return;
    __builtin_prefetch(rest_.data());
    __builtin_prefetch(driven_.data());
    prefetchSpan(bound_.data(), bound_.size() * sizeof(Part));
    prefetchSpan(turns_.data(), turns_.size() * sizeof(Turn));
}

void Animator::prefetchParts(bool pose) const {
    if (!pose) return;
    // A pose write reads and writes the local pose, then marks the transform
    // moved in the flags before it: the lines of those, not the world matrix.
    for (const Part& part : bound_) {
        // Serves here to form addresses for prefetching; the pose write goes through the object
        // handle and checks that for null.
        const Transform* t = part.transformHint;
        if (!t) continue;
        t->prefetchPoseVersion();
        __builtin_prefetch(&t->localPosition());
        __builtin_prefetch(&t->localScale());
    }
}

// Advances the clock of one state and queues the events it passes. Clock and entry flag come by
// reference, so the same code serves the current and the incoming state.
void Animator::stepState(std::size_t layerIndex, int stateIndex, float& time, bool& entered, float delta) {
    const ControllerGraph::State& state = graph_->layers[layerIndex].states[static_cast<std::size_t>(stateIndex)];
    const float t0 = time;
    const float t1 = t0 + delta * std::max(0.f, state.speed);
    time = t1;
    // Cleared before the early return, so that the first step counts as taken even with no
    // listeners. Otherwise a listener added later would get the events of time 0 long after the
    // start.
    const bool fresh = std::exchange(entered, false);
    if (state.events.empty() || events_.empty()) return;

    // Events fire when playback passes them: lo < time <= hi, or lo <= time
    // for the first step of a state and for each new loop.
    auto fire = [&](float lo, float hi, bool inclusive) {
        for (const ControllerGraph::EventAt& e : state.events)
            if ((inclusive ? e.time >= lo : e.time > lo) && e.time <= hi) pendingEvents_.push_back(e.id);
    };
    const float length = state.length;
    if (length <= 0.f) {
        // A state without length raises its events at time 0 once, on entry.
        if (fresh) fire(0.f, 0.f, true);
    } else if (!state.loop) {
        // Once the clock has reached the end nothing more fires, though the clock runs on. The
        // step that gets there includes an event placed exactly at the end.
        if (fresh || t0 < length) fire(t0, std::min(t1, length), fresh);
    } else {
        // Splits the step at loop boundaries. With length 1 and a step from 0.75 to 1.25, loop 0
        // covers times above 0.75 up to 1, and loop 1 covers 0 to 0.25.
        const float first = std::floor(t0 / length);
        // A frame spans at most a few loops; more would only repeat the same events.
        const float last = std::min(std::floor(t1 / length), first + 4.f);
        for (float k = first; k <= last; k += 1.f) {
            const float lo = std::max(t0, k * length) - k * length;
            const float hi = std::min(t1, (k + 1.f) * length) - k * length;
            // A step that lands exactly on a boundary fires the events at 0 right away. The next
            // step starts there with an exclusive lower end, so they are not repeated.
            fire(lo, hi, k == first ? fresh : true);
        }
    }
}

void Animator::checkTransitions(std::size_t layerIndex) {
    LayerState& l = layers_[layerIndex];
    const ControllerGraph::Layer& layer = graph_->layers[layerIndex];
    const ControllerGraph::State& current = layer.states[static_cast<std::size_t>(l.state)];
    // Nothing fired here last time and nothing it depends on has changed.
    if (l.quietState == l.state && l.quietVersion == valuesVersion_) return;
    auto tryFire = [&](const ControllerGraph::Transition& t) {
        if (t.hasExitTime) {
            // Measured in lengths and not wrapped: exit time 0.9 on a state of length 2 is met
            // from 1.8 on, and 2.5 on a looping state waits for two and a half rounds.
            const float normalized = current.length > 0.f ? l.time / current.length : 1.f;
            if (normalized < t.exitTime) return false;
        }
        for (const ControllerGraph::Condition& c : t.conditions) {
            const Value& v = values_[static_cast<std::size_t>(c.parameter)];
            const bool isFloat =
                graph_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Float;
            // Greater and Less compare as floats. The other modes read the integer half, which
            // stays 0 for a Float parameter, and cut the threshold to a whole number, so 2.7 tests
            // for 2.
            const float number = isFloat ? v.f : static_cast<float>(v.i);
            bool holds = false;
            switch (c.mode) {
                case ConditionMode::If: holds = v.i != 0; break;
                case ConditionMode::IfNot: holds = v.i == 0; break;
                case ConditionMode::Greater: holds = number > c.threshold; break;
                case ConditionMode::Less: holds = number < c.threshold; break;
                case ConditionMode::Equals: holds = v.i == static_cast<int>(c.threshold); break;
                case ConditionMode::NotEqual: holds = v.i != static_cast<int>(c.threshold); break;
            }
            // Leaves before any trigger is consumed, so a transition that fails on its second
            // condition keeps the trigger of its first set. Layers share the values and are
            // checked in list order, so a trigger consumed by one is gone for those after it.
            if (!holds) return false;
        }
        // A fired transition consumes the triggers it tested.
        for (const ControllerGraph::Condition& c : t.conditions)
            if (graph_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                values_[static_cast<std::size_t>(c.parameter)].i = 0;
        startTransition(l, t.to, t.blendTime);
        ++valuesVersion_;  // the triggers consumed
        return true;
    };
    // Any-state transitions go before the state's own, and the first that fires wins. Without the
    // toSelf test, a bool that stays on would restart its target state on each check.
    for (const ControllerGraph::Transition& t : layer.anyState)
        if ((t.to != l.state || t.toSelf) && tryFire(t)) return;
    for (const ControllerGraph::Transition& t : current.transitions)
        if (tryFire(t)) return;
    // With exit times, the passing of time alone can make a transition fire, so such a state is
    // checked every time and never marked quiet.
    if (!current.exitTimed) {
        l.quietState = l.state;
        l.quietVersion = valuesVersion_;
    }
}

void Animator::startTransition(LayerState& l, int to, float blendTime) {
    if (blendTime <= 0.f) {
        l.state = to;
        l.time = 0.f;
        // Makes the first step of the new state include events at time 0.
        l.entered = true;
        l.next = -1;
        return;
    }
    // The old state stays current until advance() sees the blend finished. blendTime is above 0
    // here, which evaluatePose() needs for its division.
    l.next = to;
    l.nextTime = 0.f;
    l.nextEntered = true;
    l.blendElapsed = 0.f;
    l.blendTime = blendTime;
}

void Animator::evaluatePose(PoseScratch& s) {
    // Starts from the rest pose, so the lowest layer blends against it and a channel no layer
    // samples falls back to it.
    s.pose.assign(rest_.begin(), rest_.end());
    s.reserveChannels(rest_.size());
    // Bit 0 says sampled in this evaluation, bit 1 in the one before. A channel released after
    // being driven goes from 1 to 2, is written once more with its rest value, then drops to 0 and
    // is left alone.
    for (std::uint8_t& driven : driven_) driven = static_cast<std::uint8_t>((driven & 1u) << 1);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const LayerState& l = layers_[i];
        if (l.weight <= 0.f) continue;
        const ControllerGraph::Layer& layer = graph_->layers[i];
        // A new mark for each layer, shared by its two states, makes the samples of the layer
        // before invalid without clearing any array.
        const std::uint32_t mark = s.nextMark();
        s.touched.clear();
        const ControllerGraph::State& from = layer.states[static_cast<std::size_t>(l.state)];
        const float fromTime = sampleTime(from, l.time);
        for (const ControllerGraph::Track& t : from.tracks) {
            s.fromValue[static_cast<std::size_t>(t.channel)] = t.curve->evaluate(fromTime);
            s.fromMark[static_cast<std::size_t>(t.channel)] = mark;
            s.touched.push_back(t.channel);
        }
        const bool blending = l.next >= 0;
        float blend = 0.f;
        if (blending) {
            blend = std::clamp(l.blendElapsed / l.blendTime, 0.f, 1.f);
            const ControllerGraph::State& to = layer.states[static_cast<std::size_t>(l.next)];
            const float toTime = sampleTime(to, l.nextTime);
            for (const ControllerGraph::Track& t : to.tracks) {
                const auto c = static_cast<std::size_t>(t.channel);
                s.toValue[c] = t.curve->evaluate(toTime);
                s.toMark[c] = mark;
                // Lists a channel that both states animate only once; twice would apply the
                // layer's weight to it twice.
                if (s.fromMark[c] != mark) s.touched.push_back(t.channel);
            }
        }
        // A state that does not animate a channel holds the layers below it.
        for (int channel : s.touched) {
            const auto c = static_cast<std::size_t>(channel);
            const float below = s.pose[c];
            float v = s.fromMark[c] == mark ? s.fromValue[c] : below;
            // With 1 below, 2 from the old state, nothing from the new one and blend 0.25, v goes
            // from 2 to 1.75. At layer weight 0.5 the channel then ends at 1.375.
            if (blending) v += ((s.toMark[c] == mark ? s.toValue[c] : below) - v) * blend;
            s.pose[c] = below + (v - below) * l.weight;
            driven_[c] |= 1u;
        }
    }
}

void Animator::applyPose(const PoseScratch& s) {
    for (std::size_t ti = 0; ti < bound_.size(); ++ti) {
        // Maps each property to its channel, with a negative number where the target has none.
        const auto& ch = graph_->targets[ti].channels;
        auto driven = [&](int property) {
            const int c = ch[static_cast<std::size_t>(property)];
            return c >= 0 && driven_[static_cast<std::size_t>(c)] != 0;
        };
        auto drivenAny = [&](int firstProperty) {
            return driven(firstProperty) || driven(firstProperty + 1) || driven(firstProperty + 2);
        };
        const bool moves = drivenAny(0), turns = drivenAny(3), scales = drivenAny(6);
        const bool switches = driven(static_cast<int>(AnimatedProperty::Active));
        if (!moves && !turns && !scales && !switches) continue;
        // Null for a child that was not found when binding or no longer exists.
        Object* o = bound_[ti].object.get();
        if (!o) continue;
        Transform& t = o->transform();
        // Replaces only the driven axes, so an undriven one keeps the value it came with.
        auto replace = [&](glm::vec3 v, int firstProperty) {
            for (int k = 0; k < 3; ++k)
                if (driven(firstProperty + k))
                    v[k] = s.pose[static_cast<std::size_t>(ch[static_cast<std::size_t>(firstProperty + k)])];
            return v;
        };
        // Each part's pose is written once, whatever number of its channels
        // changed: one move announced to its children and its mirrors.
        glm::vec3 position = t.localPosition();
        glm::quat rotation = t.localRotation();
        glm::vec3 scale = t.localScale();
        bool moved = false, turned = false, scaled = false;
        if (moves) {
            const glm::vec3 p = replace(position, 0);
            moved = p != position;
            position = p;
        }
        if (turns) {
            // The current value only of a property some channel drives:
            // reading back an orientation as angles is dear.
            Turn& turn = turns_[ti];
            // After the first write the base is the animator's own last angles. While those stay
            // the same, a rotation set from outside is left standing; the next change of a driven
            // angle overwrites it.
            const glm::vec3 e = replace(turn.written ? turn.lastEuler : t.localEulerAngles(), 3);
            if (!turn.written || e != turn.lastEuler) {
                rotation = rotationFromEuler(turn, e);
                turned = true;
            }
        }
        if (scales) {
            const glm::vec3 s = replace(scale, 6);
            scaled = s != scale;
            scale = s;
        }
        // position already holds its new value, so this one call covers a move as well; a move
        // alone takes the narrower setter.
        if (turned || scaled) t.setLocalPose(position, rotation, scale);
        else if (moved) t.setLocalPosition(position);
        // Switched after the transform is written, so an object turned on here already stands in
        // the pose of this frame.
        if (switches) {
            const bool on =
                s.pose[static_cast<std::size_t>(ch[static_cast<std::size_t>(AnimatedProperty::Active)])] > 0.5f;
            if (o->activeSelf() != on) o->setActive(on);
        }
    }
}

// The orientation setLocalEulerAngles(degrees) would store, bit for bit,
// with the trigonometry of the axes that kept their angle (to the bit, so
// that -0 and +0 are told apart) taken from the last write.
glm::quat Animator::rotationFromEuler(Turn& turn, const glm::vec3& degrees) {
    for (int k = 0; k < 3; ++k) {
        // The first write works out all three axes. Going from (0, 90, 0) to (0, 95, 0) afterwards
        // recomputes only y.
        if (turn.written && std::bit_cast<std::uint32_t>(degrees[k]) == std::bit_cast<std::uint32_t>(turn.lastEuler[k]))
            continue;
        const float half = glm::radians(degrees[k]) * 0.5f;
        turn.halfCos[k] = std::cos(half);
        turn.halfSin[k] = std::sin(half);
    }
    turn.lastEuler = degrees;
    turn.written = true;
    const glm::vec3& c = turn.halfCos;
    const glm::vec3& s = turn.halfSin;
    // glm's Euler-angle (pitch, yaw, roll) constructor, term for term.
    const glm::quat q(c.x * c.y * c.z + s.x * s.y * s.z, s.x * c.y * c.z - c.x * s.y * s.z,
                      c.x * s.y * c.z + s.x * c.y * s.z, c.x * c.y * s.z - s.x * s.y * c.z);
    return glm::normalize(q);
}

void Animator::raisePendingEvents() {
    if (pendingEvents_.empty()) return;
    // Handlers may change this animator; raise from a copy.
    const std::vector<std::uint32_t> passed = std::exchange(pendingEvents_, {});
    // An id queued several times, as when one step spans several loops, is raised as often. An id
    // that clipEvent() was never asked for is dropped silently.
    for (std::uint32_t id : passed)
        if (auto it = events_.find(id); it != events_.end()) it->second.raise();
}

}  // namespace engine
