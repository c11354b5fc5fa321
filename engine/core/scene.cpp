/*
 * Scenes own their root objects, and the manager owns two scenes: the active one, replaced by each
 * load, and a persistent one that loads leave alone. A load has two halves, prepare() on the scene
 * source and then build() in replaceScenes(). A direct load does both at once, or waits for
 * applyPendingLoad() when requested inside a frame; an asynchronous one prepares on another thread
 * and is built by pollAsyncLoads().
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/core/engine.h"

namespace engine {

namespace {
void destroyRoots(const Scene& scene) {
    // Outside a frame each destroy() takes its root out of the list at once,
    // so walk a copy; of handles, because an onDestroy may destroy other roots.
    Engine& engine = Engine::current();
    std::vector<Handle<Object>> roots;
    roots.reserve(scene.roots().size());
    for (const auto& root : scene.roots()) roots.emplace_back(root.get());
    for (const auto& root : roots) engine.destroy(root.get());
    // Flushed here so that the old objects are dealt with before replaceScenes() builds the new
    // ones.
    engine.flushDestroyed();
}
}  // namespace

Scene::~Scene() = default;

Object* Scene::addRoot(std::unique_ptr<Object> object) {
    assert(object && !object->parent() && !object->scene() && "addRoot takes a detached object");
    Object* raw = object.get();
    // The object joins the list before it is told of its scene and active state, so code run by
    // those calls already finds it among the roots.
    insertRoot(std::move(object), roots_.size());
    raw->enterScene(this);
    raw->refreshActiveInHierarchy();
    return raw;
}

Object* Scene::createObject(std::string name) { return addRoot(std::make_unique<Object>(std::move(name))); }

// Hands ownership to the caller. The object must be a root of this scene, and its own scene
// pointer is left for the caller to update.
std::unique_ptr<Object> Scene::takeRoot(Object* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& r) { return r.get() == object; });
    assert(it != roots_.end());
    std::unique_ptr<Object> out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Scene::insertRoot(std::unique_ptr<Object> object, std::size_t index) {
    // An index past the end appends: 9 in a list of three becomes 3.
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots_.size())), std::move(object));
}

// ---- SceneManager ----

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>(SceneInfo{}, false)),
      persistent_(std::make_unique<Scene>(SceneInfo{-1, "DontDestroyOnLoad", ""}, true)) {}

SceneManager::~SceneManager() = default;

void SceneManager::setBuildList(std::vector<SceneInfo> scenes) {
    // The position in the list decides; a buildIndex set by the caller is overwritten.
    for (std::size_t i = 0; i < scenes.size(); ++i) scenes[i].buildIndex = static_cast<int>(i);
    buildList_ = std::move(scenes);
}

// With duplicate names the first entry wins; -1 means not found.
int SceneManager::buildIndexOf(const std::string& name) const {
    for (const auto& info : buildList_)
        if (info.name == name) return info.buildIndex;
    return -1;
}

const SceneInfo& SceneManager::infoAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuild())
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex) + " in the build list (" +
                                std::to_string(buildList_.size()) + " scenes)");
    return buildList_[static_cast<std::size_t>(buildIndex)];
}

Scene& SceneManager::activeScene() { return *active_; }

std::vector<Scene*> SceneManager::loadedScenes() { return {active_.get(), persistent_.get()}; }

void SceneManager::loadScene(int buildIndex) {
    // Looked up before the frame check, so a bad index throws at the caller and not later in
    // applyPendingLoad().
    const SceneInfo& info = infoAt(buildIndex);
    if (Engine::current().inFrame()) {
        // Holds a single request, so the last one made in a frame replaces those before it.
        pendingLoad_ = buildIndex;
        return;
    }
    replaceScenes(info, source_ ? source_->prepare(info) : nullptr);
}

void SceneManager::loadScene(const std::string& name) {
    const int index = buildIndexOf(name);
    if (index < 0) throw std::out_of_range("no scene named \"" + name + "\" in the build list");
    loadScene(index);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(int buildIndex) {
    // A copy, because the worker thread uses it while the build list may be replaced.
    const SceneInfo info = infoAt(buildIndex);
    auto load = std::make_shared<AsyncSceneLoad>();
    load->buildIndex_ = buildIndex;
    std::shared_ptr<SceneSource> source = source_;
    // The load holds the future of this task; a strong pointer inside the task could make the two
    // keep each other alive.
    std::weak_ptr<AsyncSceneLoad> weak = load;
    load->prepared_ = std::async(std::launch::async, [source, info, weak]() -> std::shared_ptr<void> {
        std::shared_ptr<void> prepared = source ? source->prepare(info) : nullptr;
        // Preparing is the bulk of the work; building on the main thread is the rest.
        if (auto l = weak.lock()) l->progress_ = 0.9f;
        return prepared;
    });
    asyncLoads_.push_back(load);
    return load;
}

void SceneManager::pollAsyncLoads() {
    // Deliver in request order; a later load waits for an earlier one.
    while (!asyncLoads_.empty()) {
        auto load = asyncLoads_.front();
        // Blocks until prepared, so the frame of delivery does not depend on how fast the worker
        // thread runs.
        if (deterministicLoads_) load->prepared_.wait();
        if (load->prepared_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        // Removed before building, so a load whose get() or build() throws is not delivered again;
        // the local pointer keeps it alive meanwhile.
        asyncLoads_.erase(asyncLoads_.begin());
        replaceScenes(infoAt(load->buildIndex_), load->prepared_.get());
        load->progress_ = 1.f;
        load->done_ = true;
        // Raised last, when listeners can already see the new scene and the finished state.
        load->completed.raise();
    }
}

void SceneManager::applyPendingLoad() {
    if (pendingLoad_ < 0) return;
    const SceneInfo& info = infoAt(pendingLoad_);
    // Reset first, so that a load requested while the scene is being replaced is not erased
    // afterwards.
    pendingLoad_ = -1;
    replaceScenes(info, source_ ? source_->prepare(info) : nullptr);
}

void SceneManager::replaceScenes(const SceneInfo& info, std::shared_ptr<void> prepared) {
    // The new, still empty scene becomes active before the old one is torn down, so destroy
    // callbacks asking for the active scene get the new one.
    std::unique_ptr<Scene> old = std::exchange(active_, std::make_unique<Scene>(info, false));
    destroyRoots(*old);
    // Without a source the new scene simply stays empty.
    if (source_) source_->build(*active_, std::move(prepared));
}

void SceneManager::dontDestroyOnLoad(Object& object) {
    assert(!object.parent() && "only root objects can survive scene loads");
    if (object.scene() == persistent_.get() || !object.scene()) return;
    std::unique_ptr<Object> owned = object.scene()->takeRoot(&object);
    // Uses insertRoot() because addRoot() insists on an object without a scene, and this one still
    // points to its old scene until the next line.
    persistent_->insertRoot(std::move(owned), persistent_->roots_.size());
    object.enterScene(persistent_.get());
}

Object* SceneManager::findWithTag(const std::string& tag) {
    std::function<Object*(Object*)> visit = [&](Object* o) -> Object* {
        // An inactive object ends the search of its whole subtree. Otherwise a parent is tested
        // before its children, and the active scene before the persistent one.
        if (!o->activeInHierarchy()) return nullptr;
        if (o->tag() == tag) return o;
        for (const auto& c : o->children())
            if (Object* f = visit(c.get())) return f;
        return nullptr;
    };
    for (Scene* s : loadedScenes())
        for (const auto& root : s->roots())
            if (Object* f = visit(root.get())) return f;
    return nullptr;
}

// For "A/B/C" the root "A" is sought and "B/C" goes to findChild(). The first root of that name
// settles the result, even if the child is missing there. Unlike findWithTag(), it does not check
// here whether the root is active.
Object* SceneManager::find(const std::string& path) {
    const std::size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (Scene* s : loadedScenes())
        for (const auto& root : s->roots())
            if (root->name() == rootName)
                return slash == std::string::npos ? root.get() : root->findChild(path.substr(slash + 1));
    return nullptr;
}

}  // namespace engine
