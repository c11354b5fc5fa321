#include "engine/core/engine.h"

#include <cassert>

#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : routines_(std::make_unique<RoutineScheduler>()), tweens_(std::make_unique<TweenManager>()) {
    assert(!g_current && "only one Engine may exist at a time");
    g_current = this;
}

Engine::~Engine() {
    // Tear the scenes down while the engine is still reachable, so components
    // get their onDisable/onDestroy and leave the live lists cleanly.
    inFrame_ = false;
    // Handles, not the root lists: outside a frame destroy() edits them at once.
    std::vector<Handle<Object>> roots;
    for (Scene* s : scenes_.loadedScenes())
        for (const auto& root : s->roots()) roots.emplace_back(root.get());
    for (const auto& root : roots) destroy(root.get());
    flushDestroyed();
    routines_->stopAll();
    modules_.clear();
    g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current && "no Engine exists; create one first");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

void Engine::goLive(Component* c) {
    c->live_ = true;
    c->liveIndex_ = live_.size();
    live_.push_back(c);
    if (!c->started_) pendingStart_.push_back(c);
}

void Engine::leaveLive(Component* c) {
    c->live_ = false;
    live_[c->liveIndex_] = nullptr;
    if (passDepth_ == 0) {
        // Outside a pass the hole can be filled at once.
        Component* last = live_.back();
        live_.pop_back();
        if (last && last != c) {
            live_[c->liveIndex_] = last;
            last->liveIndex_ = c->liveIndex_;
        } else if (c->liveIndex_ < live_.size()) {
            live_[c->liveIndex_] = nullptr;
        }
    }
    std::erase(pendingStart_, c);
    routines_->stopOwnedBy(c);
}

template <class F>
void Engine::forEachLive(F&& call) {
    ++passDepth_;
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = live_[i]) call(c);
    if (--passDepth_ == 0) {
        std::erase(live_, nullptr);
        for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = i;
    }
}

void Engine::runStarts() {
    // start() may enable more components; those start in this loop too.
    while (!pendingStart_.empty()) {
        Component* c = pendingStart_.front();
        pendingStart_.erase(pendingStart_.begin());
        if (c->live_ && !c->started_) {
            c->started_ = true;
            c->start();
        }
    }
}

void Engine::runFrame(float realDelta) {
    inFrame_ = true;
    time_.beginFrame(realDelta);
    scenes_.pollAsyncLoads();
    for (auto& m : modules_) m->beginFrame();

    time_.fixedAccumulator_ += time_.deltaTime_;
    while (time_.fixedAccumulator_ >= time_.fixedDeltaTime_) {
        time_.fixedAccumulator_ -= time_.fixedDeltaTime_;
        time_.fixedTime_ += time_.fixedDeltaTime_;
        runStarts();
        forEachLive([](Component* c) { c->fixedUpdate(); });
        for (auto& m : modules_) m->physicsStep(time_.fixedDeltaTime_);
    }

    runStarts();
    forEachLive([](Component* c) { c->update(); });
    routines_->tick();
    tweens_->tick();
    for (auto& m : modules_) m->frameUpdate();
    forEachLive([](Component* c) { c->lateUpdate(); });
    for (auto& m : modules_) m->render();

    flushDestroyed();
    for (auto& m : modules_) m->endFrame();
    scenes_.applyPendingLoad();
    inFrame_ = false;
}

void Engine::destroy(Object* object) {
    if (!object || object->isDestroying()) return;
    object->markDestroying();
    destroyObjects_.push_back(object);
    if (!inFrame_) flushDestroyed();
}

void Engine::destroy(Component* component) {
    if (!component) return;
    destroyComponents_.push_back(component);
    if (!inFrame_) flushDestroyed();
}

void Engine::callOnDestroy(Object& object) {
    for (const auto& child : object.children()) callOnDestroy(*child);
    for (const auto& c : object.components())
        if (c->awoken_) c->onDestroy();
}

void Engine::flushDestroyed() {
    // Destroying may destroy more (an onDestroy that destroys another object).
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::exchange(destroyComponents_, {});
        for (auto& handle : components) {
            Component* c = handle.get();
            if (!c) continue;
            Object& owner = c->object();
            if (c->live_) {
                leaveLive(c);
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
            std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
        }
        auto objects = std::exchange(destroyObjects_, {});
        for (auto& handle : objects) {
            Object* o = handle.get();
            if (!o) continue;
            o->refreshActiveInHierarchy();  // destroying objects are inactive: onDisable runs
            callOnDestroy(*o);
            // A detached root (a prototype) is owned by its creator, who frees it.
            std::unique_ptr<Object> owned = o->detachFromParent();
        }
    }
}

}  // namespace engine
