#pragma once
// The engine: time, scenes, the component lifecycle and the frame loop.
//
// Frame order (Engine::runFrame), the one place it is defined:
//   1. time advances (scaled by the time scale, capped at Time::kMaxDeltaTime)
//   2. completed asynchronous scene loads are delivered
//   3. modules: beginFrame (input is read here)
//   4. physics steps, as many as scaled time allows (0.02 s each), at most
//      Time::kMaxFixedStepsPerFrame (game time then slows to match):
//        pending start(), component fixedUpdate(), modules: physicsStep
//   5. pending start(), component update()
//   6. timed routines
//   7. tweens
//   8. modules: frameUpdate (animators, navigation agents, effects)
//   9. component lateUpdate()
//  10. modules: render (reads the scene, never changes game state)
//  11. end of frame: deferred destruction, then a pending scene swap
//
// Modules (renderer, physics, navigation, audio, input) plug in through the
// Module interface without the core knowing them. One Engine exists at a time
// and is reachable through Engine::current(); everything is main-thread only.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class RoutineScheduler;
class TweenManager;

class Module {
public:
    virtual ~Module() = default;
    virtual void beginFrame() {}
    virtual void physicsStep(float /*step*/) {}
    virtual void frameUpdate() {}
    virtual void render() {}
    virtual void endFrame() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    Time& time() { return time_; }
    SceneManager& scenes() { return scenes_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }

    // Modules, one per class, ticked in the order they were added.
    template <class M>
    M* addModule(std::unique_ptr<M> module) {
        M* raw = module.get();
        moduleIndex_[typeid(M)] = raw;
        modules_.push_back(std::move(module));
        return raw;
    }
    template <class M>
    M* module() const {
        auto it = moduleIndex_.find(typeid(M));
        return it == moduleIndex_.end() ? nullptr : static_cast<M*>(it->second);
    }

    // Runs one frame; `realDelta` is the real time since the previous frame.
    void runFrame(float realDelta);
    bool inFrame() const { return inFrame_; }

    // Destroys the object (with its children) or component at the end of the
    // frame; outside a frame, at once.
    void destroy(Object* object);
    void destroy(Component* component);
    // Runs the end-of-frame work now (tests building scenes outside frames).
    void flushDestroyed();

    // Creates a copy of a tree: a detached prototype or a live object. The
    // copy is added to `parent`, or to the active scene's roots.
    Object* instantiate(const Object& source, Object* parent = nullptr);

    std::size_t liveComponentCount() const { return live_.size(); }

private:
    friend class Object;
    friend class Component;
    friend class Scene;
    void goLive(Component* c);
    void leaveLive(Component* c);
    void runStarts();
    static void callOnDestroy(Object& object);
    template <class F>
    void forEachLive(std::uint8_t pass, F&& call);

    Time time_;
    SceneManager scenes_;
    Random random_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::unordered_map<std::type_index, Module*> moduleIndex_;

    std::vector<Component*> live_;  // null marks a slot freed during a pass
    // Beside live_, slot for slot: the passes each component does nothing in,
    // read without touching the component.
    std::vector<std::uint8_t> liveSkips_;
    // The lowest slot of live_ emptied since the list was last closed up.
    static constexpr std::size_t kNoHole = static_cast<std::size_t>(-1);
    std::size_t firstHole_ = kNoHole;
    std::vector<Handle<Component>> pendingStart_;  // may name components that left or died since
    std::vector<Handle<Object>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    bool inFrame_ = false;
    int passDepth_ = 0;
};

// Shorthands used all over the game code.
inline Engine& engineRef() { return Engine::current(); }
inline Time& engineTime() { return Engine::current().time(); }

}  // namespace engine
