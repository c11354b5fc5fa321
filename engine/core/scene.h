#pragma once
// Scenes and the build list.
//
// A Scene owns its root objects. The SceneManager keeps the build list
// (index, name, file), the loaded scenes and the persistent scene that holds
// objects marked to survive scene loads. Loading replaces every loaded scene
// but the persistent one. How a scene's objects are made is the business of a
// SceneSource: content files in the game, plain code in tests. An
// asynchronous load prepares off the main thread and builds on it; its
// completion is delivered on the main thread at the start of a frame.
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    std::string file;  // content file; may be empty for code-built scenes
};

class Scene {
public:
    Scene(SceneInfo info, bool persistent) : info_(std::move(info)), persistent_(persistent) {}
    ~Scene();
    const std::string& name() const { return info_.name; }
    int buildIndex() const { return info_.buildIndex; }
    const SceneInfo& info() const { return info_; }
    bool persistent() const { return persistent_; }

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    Object* addRoot(std::unique_ptr<Object> object);
    Object* createObject(std::string name);

private:
    friend class Object;
    friend class SceneManager;
    friend class Engine;
    std::unique_ptr<Object> takeRoot(Object* object);
    void insertRoot(std::unique_ptr<Object> object, std::size_t index);

    SceneInfo info_;
    bool persistent_;
    std::vector<std::unique_ptr<Object>> roots_;
};

// Makes the objects of one scene. prepare() may run on a worker thread and
// must not touch the engine; build() runs on the main thread.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::shared_ptr<void> prepare(const SceneInfo& info) = 0;
    virtual void build(Scene& scene, std::shared_ptr<void> prepared) = 0;
};

class AsyncSceneLoad {
public:
    float progress() const { return progress_.load(); }  // 0..1
    bool isDone() const { return done_; }
    Event<> completed;  // raised on the main thread when the scene is active

private:
    friend class SceneManager;
    int buildIndex_ = -1;
    std::atomic<float> progress_{0.f};
    bool done_ = false;
    std::future<std::shared_ptr<void>> prepared_;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    void setBuildList(std::vector<SceneInfo> scenes);
    const std::vector<SceneInfo>& buildList() const { return buildList_; }
    int sceneCountInBuild() const { return static_cast<int>(buildList_.size()); }
    int buildIndexOf(const std::string& name) const;  // -1 when absent
    void setSource(std::shared_ptr<SceneSource> source) { source_ = std::move(source); }

    // The most recently loaded scene; an empty unnamed scene before any load.
    Scene& activeScene();
    Scene& persistentScene() { return *persistent_; }
    std::vector<Scene*> loadedScenes();  // active first, then persistent

    // Replaces the loaded scenes at once. Inside a frame the swap happens at
    // the end of the frame, so no update runs on a half-destroyed scene.
    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int buildIndex);
    // Fixed-step runs (tests, input scripts) must replay exactly, so there an
    // asynchronous load waits for its preparation at the next frame start
    // instead of finishing after however many frames the worker needed.
    void setDeterministicLoads(bool deterministic) { deterministicLoads_ = deterministic; }

    // Marks a root object to survive scene loads.
    void dontDestroyOnLoad(Object& object);

    // Finding, over the loaded scenes in hierarchy order.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) {
        for (Scene* s : loadedScenes())
            for (const auto& root : s->roots())
                if (T* found = root->getComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : loadedScenes())
            for (const auto& root : s->roots()) {
                auto part = root->getComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), part.begin(), part.end());
            }
        return out;
    }
    Object* findWithTag(const std::string& tag);
    Object* find(const std::string& path);  // "Root/Child" in the loaded scenes

private:
    friend class Engine;
    const SceneInfo& infoAt(int buildIndex) const;
    void replaceScenes(const SceneInfo& info, std::shared_ptr<void> prepared);
    void pollAsyncLoads();    // start of frame
    void applyPendingLoad();  // end of frame

    std::vector<SceneInfo> buildList_;
    std::shared_ptr<SceneSource> source_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> unloading_;
    int pendingLoad_ = -1;
    std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;
    bool deterministicLoads_ = false;
};

}  // namespace engine
