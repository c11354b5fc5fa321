#pragma once
// The animator component: plays an AnimatorController on its object's
// children. See anim.h for the module's rules.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

class ControllerGraph;
struct PoseScratch;

class Animator final : public Component {
    ENGINE_REFLECTED(Animator)
public:
    using ParamId = std::uint32_t;
    // Compute once per name and keep: `static const auto kIsMoving = Animator::paramId("IsMoving");`
    static constexpr ParamId paramId(std::string_view name) { return animatorParamId(name); }

    Animator();
    ~Animator() override;

    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    // Binds the new controller at once when the animator is live.
    void setController(std::shared_ptr<AnimatorController> controller);

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    // Real time: plays on unscaled time, so it runs while the time scale is 0.
    bool realTime() const { return realTime_; }
    void setRealTime(bool realTime) { realTime_ = realTime; }

    // Parameters. A name the controller lacks, or a setter of the wrong
    // kind, is a content mismatch: warned about once, otherwise ignored.
    bool hasParameter(ParamId id) const;
    void setTrigger(ParamId id);
    void resetTrigger(ParamId id);
    void setBool(ParamId id, bool value);
    void setInteger(ParamId id, int value);
    void setFloat(ParamId id, float value);
    bool getBool(ParamId id) const;  // also tells whether a trigger is pending
    int getInteger(ParamId id) const;
    float getFloat(ParamId id) const;

    // Layers, by index in the controller's list.
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int layerIndex(std::string_view name) const;  // -1 when absent
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // Playback state of a layer.
    const std::string& currentStateName(int layer = 0) const;
    bool isInState(std::string_view stateName, int layer = 0) const { return currentStateName(layer) == stateName; }
    float normalizedTime(int layer = 0) const;  // time in the state / clip length; grows past 1
    bool isInTransition(int layer = 0) const;

    // The event raised when a clip passes a ClipEvent of this name.
    Event<>& clipEvent(std::string_view name);

    // Resolves the controller's child paths again (after the hierarchy under
    // the animator changed) and takes the current poses as the rest pose.
    void rebind();

    // One step of `delta` seconds (before `speed`): transitions, clip time,
    // events and, when `pose` is set, the pose. The AnimatorSystem calls it
    // once per frame; in a crowd it poses each animator every few frames.
    void advance(float delta, bool pose = true);

    static void describe(Fields<Animator>& f);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimatorSystem;
    struct Value {
        float f = 0;
        int i = 0;
    };
    struct LayerState {
        float time = 0;
        float nextTime = 0;
        float blendElapsed = 0;
        float blendTime = 0;
        float weight = 1;
        // The parameter version the transitions were last found not to fire
        // at, in state quietState (-1 when they must be looked at).
        std::uint32_t quietVersion = 0;
        // States by index in their layer, which holds at most
        // ControllerGraph::kMaxStates: a soldier's controller has a layer per
        // kind of soldier, all of which step every frame, and at this size
        // they take two cache lines instead of three.
        std::int16_t state = 0;
        std::int16_t next = -1;  // cross-fade target, -1 when none
        std::int16_t quietState = -1;
        bool entered = true;  // events at time 0 of a fresh state still fire
        bool nextEntered = true;
    };
    // Per graph target: the angles last written, and the cosines and sines
    // of their halves, so that a write recomputes only the axes that moved.
    struct Turn {
        glm::vec3 lastEuler{0.f};
        glm::vec3 halfCos{1.f}, halfSin{0.f};
        bool written = false;
    };

    Value* value(ParamId id, AnimatorParameterType kind, bool writing);
    const Value* value(ParamId id, AnimatorParameterType kind) const;
    void warnOnce(ParamId id, const char* problem) const;
    void resetPlayback();
    void bind();
    void checkTransitions(std::size_t layerIndex);
    void startTransition(LayerState& layer, int to, float blendTime);
    void stepState(std::size_t layerIndex, int state, float& time, bool& entered, float delta);
    // Asks for the memory an advance reads, a few animators ahead of it in
    // the AnimatorSystem's pass: the animator itself, then (once it is in
    // the cache) its playback state and, when it will pose, its channels and
    // parts, and last (once the parts' list is in) the parts' transforms.
    void prefetchSelf() const;
    void prefetchState(bool pose) const;
    void prefetchParts(bool pose) const;
    // The pose is worked out in arrays every animator shares (see
    // animator.cpp) and written to the parts within the same advance.
    void evaluatePose(PoseScratch& scratch);
    void applyPose(const PoseScratch& scratch);
    static glm::quat rotationFromEuler(Turn& turn, const glm::vec3& degrees);
    void raisePendingEvents();

    // What an advance reads comes first, in as few cache lines as it takes
    // (the AnimatorSystem asks for them ahead, see prefetchSelf): the
    // playback state, then what a pose adds to it.
    float speed_ = 1;
    bool realTime_ = false;
    const ControllerGraph* graph_ = nullptr;  // owned by controller_
    std::vector<LayerState> layers_;
    std::vector<Value> values_;
    // Moves whenever a parameter may have changed.
    std::uint32_t valuesVersion_ = 0;
    std::vector<std::uint32_t> pendingEvents_;  // event ids passed this step
    std::vector<float> rest_;                   // per channel
    // Per channel: bit 0 set when a state animates it this frame, bit 1 when
    // one did in the frame before. Only such channels are written, so a
    // property no state animates (a camera rig's position between its
    // cutscenes) belongs to whoever else moves it; a channel a state stops
    // animating is put back to its rest value once.
    std::vector<std::uint8_t> driven_;
    // A bound part, and where its transform was when it was bound: an
    // address only ever handed to the cache to fetch ahead, never followed
    // (the handle tells whether the part still exists).
    struct Part {
        Handle<Object> object;
        const Transform* transformHint = nullptr;
    };
    // Per graph target; the parts are apart from their turns, which only some
    // writes read.
    std::vector<Part> bound_;
    std::vector<Turn> turns_;

    std::shared_ptr<AnimatorController> controller_;
    std::unordered_map<std::uint32_t, Event<>> events_;  // read only by states with events
    bool boundOnce_ = false;
    // The slot in the AnimatorSystem's list, -1 when not in it.
    std::ptrdiff_t systemIndex_ = -1;
};

}  // namespace engine
