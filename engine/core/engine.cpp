#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// Skip bytes are read eight at a time: most live components (renderers,
// colliders, the parts of a soldier) do nothing in most passes, and a
// battle has tens of thousands of them.
constexpr std::size_t kSkipWord = sizeof(std::uint64_t);

// True when all eight skip bytes from `skips` have `pass` set.
bool allSkip(const std::uint8_t* skips, std::uint8_t pass) {
    std::uint64_t word;
    std::memcpy(&word, skips, kSkipWord);
    const std::uint64_t everyByte = 0x0101010101010101ull * pass;
    return (word & everyByte) == everyByte;
}
}  // namespace

Engine::Engine() : routines_(std::make_unique<RoutineScheduler>()), tweens_(std::make_unique<TweenManager>()) {
    assert(!g_current && "only one Engine may exist at a time");
    g_current = this;
}

Engine::~Engine() {
    // Tear the scenes down while the engine is still reachable, so components
    // get their onDisable/onDestroy and leave the live lists cleanly.
    // Queued as inside a frame, so the root lists stay untouched while they
    // are walked and all roots are freed in one batch.
    inFrame_ = true;
    for (Scene* s : scenes_.loadedScenes())
        for (const auto& root : s->roots()) destroy(root.get());
    inFrame_ = false;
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
    liveSkips_.push_back(c->skippedPasses_);
    if (!c->started_) pendingStart_.push_back(c);
}

void Engine::leaveLive(Component* c) {
    c->live_ = false;
    live_[c->liveIndex_] = nullptr;
    if (passDepth_ > 0) firstHole_ = std::min(firstHole_, c->liveIndex_);
    if (passDepth_ == 0) {
        // Outside a pass the hole can be filled at once.
        Component* last = live_.back();
        const std::uint8_t lastSkips = liveSkips_.back();
        live_.pop_back();
        liveSkips_.pop_back();
        if (last && last != c) {
            live_[c->liveIndex_] = last;
            liveSkips_[c->liveIndex_] = lastSkips;
            last->liveIndex_ = c->liveIndex_;
        } else if (c->liveIndex_ < live_.size()) {
            live_[c->liveIndex_] = nullptr;
            firstHole_ = std::min(firstHole_, c->liveIndex_);
        }
    }
    routines_->stopOwnedBy(c);
}

template <class F>
void Engine::forEachLive(std::uint8_t pass, F&& call) {
    ++passDepth_;
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Through the vector every time: a component joining during a call
        // may have moved its storage.
        while (i + kSkipWord <= count && allSkip(liveSkips_.data() + i, pass)) i += kSkipWord;
        if (i == count) break;
        if (liveSkips_[i] & pass) continue;
        if (Component* c = live_[i]) {
            call(c);
            // Still in memory if it left: destruction waits for the frame's end.
            liveSkips_[i] |= c->skippedPasses_ & pass;
        }
    }
    if (--passDepth_ == 0 && firstHole_ < live_.size()) {
        // Closed up in order, the skips moving with their components; only
        // the components from the first hole on are looked at.
        std::size_t kept = firstHole_;
        for (std::size_t i = firstHole_; i < live_.size(); ++i) {
            if (!live_[i]) continue;
            if (kept != i) {
                live_[kept] = live_[i];
                liveSkips_[kept] = liveSkips_[i];
                live_[kept]->liveIndex_ = kept;
            }
            ++kept;
        }
        live_.resize(kept);
        liveSkips_.resize(kept);
    }
    if (passDepth_ == 0) firstHole_ = kNoHole;
}

void Engine::runStarts() {
    // start() may enable more components; those start in this loop too. By
    // index: the list grows meanwhile. Entries of components that left the
    // live list are skipped; going live again queues them anew.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            c->start();
        }
    }
    pendingStart_.clear();
}

void Engine::runFrame(float realDelta) {
    inFrame_ = true;
    time_.beginFrame(realDelta);
    scenes_.pollAsyncLoads();
    for (auto& m : modules_) m->beginFrame();

    for (int step = 0; step < time_.fixedStepsThisFrame_; ++step) {
        time_.fixedTime_ += time_.fixedDeltaTime_;
        runStarts();
        forEachLive(Component::kSkipsFixedUpdate, [](Component* c) { c->fixedUpdate(); });
        for (auto& m : modules_) m->physicsStep(time_.fixedDeltaTime_);
    }

    runStarts();
    forEachLive(Component::kSkipsUpdate, [](Component* c) { c->update(); });
    routines_->tick();
    tweens_->tick();
    for (auto& m : modules_) m->frameUpdate();
    forEachLive(Component::kSkipsLateUpdate, [](Component* c) { c->lateUpdate(); });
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
    // Cleared so a descendant queued in the same batch is not told twice.
    for (const auto& c : object.components())
        if (c->awoken_) {
            c->awoken_ = false;
            c->onDestroy();
        }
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
        }
        // Freed once the whole batch was told, roots in one pass per scene:
        // searching the root list once per object is quadratic in mass deaths.
        std::unordered_set<const Object*> roots;
        std::vector<Scene*> scenes;
        for (auto& handle : objects) {
            Object* o = handle.get();
            if (!o) continue;
            if (o->parent()) {
                std::unique_ptr<Object> owned = o->detachFromParent();
            } else if (o->scene()) {  // a detached root (a prototype) is owned by its creator
                roots.insert(o);
                if (std::find(scenes.begin(), scenes.end(), o->scene()) == scenes.end()) scenes.push_back(o->scene());
            }
        }
        for (Scene* scene : scenes)
            std::erase_if(scene->roots_, [&roots](const auto& root) { return roots.contains(root.get()); });
    }
}

}  // namespace engine
