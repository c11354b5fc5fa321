#pragma once
// Scene objects and components.
//
// An Object owns its children and its components. Objects inside a scene get
// the component lifecycle (awake, enable, start, updates, disable, destroy);
// detached objects (template prototypes, trees under construction) get none
// until they are added to a scene. Destruction is deferred to the end of the
// frame; until then the object is marked as destroying. Hold objects and
// components that outlive a call through Handle<T>, never raw pointers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/reflect_codecs.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;
class Engine;
class Routine;
class RoutineHandle;

class Object final : public Trackable {
public:
    explicit Object(std::string name = "Object");
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Activation: the own flag, and whether it and every ancestor are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Hierarchy. setParent(nullptr) moves the object to its scene's roots.
    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t index) const { return children_.at(index).get(); }
    Object* findChild(const std::string& path) const;  // "a/b/c"
    void setParent(Object* newParent, bool keepWorldPose = true);
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    // Adds a detached object as the last child; it enters this object's scene.
    Object* addChild(std::unique_ptr<Object> child);
    Object* createChild(std::string childName);
    std::string path() const;  // names from the scene root, joined by '/'

    Scene* scene() const { return scene_; }
    bool isDestroying() const { return destroying_; }

    // Components.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attachComponent(std::move(component));
        return raw;
    }
    Component* attachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first, in hierarchy order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = getComponent<T>()) return own;
        for (const auto& child : children_)
            if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* found = o->getComponent<T>()) return found;
        return nullptr;
    }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class Transform;
    friend class Component;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->collectInChildren<T>(out, includeInactive);
    }
    std::unique_ptr<Object> detachFromParent();
    void enterScene(Scene* scene);
    void refreshActiveInHierarchy();
    void markDestroying();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true only inside a scene
    bool destroying_ = false;
    Transform transform_{*this};
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Base of every component. Override the lifecycle hooks you need; they are
// called only while the owning object is inside a scene.
class Component : public Reflected, public Trackable {
public:
    Component() = default;
    ~Component() override;

    Object& object() const { return *object_; }
    Object* objectPtr() const { return object_; }
    Transform& transform() const { return object_->transform(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

    // Timed routines owned by this component: they stop when it is disabled,
    // deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    static void describe(Fields<Component>&) {}

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The empty base versions record that they ran: the engine's walks of
    // these passes then skip the component without touching it (most
    // components, meshes and bodies among them, do nothing per frame). So an
    // override never calls these: its component would leave the pass for good.
    virtual void update() { skippedPasses_ |= kSkipsUpdate; }
    virtual void fixedUpdate() { skippedPasses_ |= kSkipsFixedUpdate; }
    virtual void lateUpdate() { skippedPasses_ |= kSkipsLateUpdate; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class Engine;
    friend class Scene;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // in the engine's update lists (enabled and active in a scene)
    std::size_t liveIndex_ = 0;
    static constexpr std::uint8_t kSkipsUpdate = 1, kSkipsFixedUpdate = 2, kSkipsLateUpdate = 4;
    std::uint8_t skippedPasses_ = 0;  // the passes whose empty base version ran
};

}  // namespace engine
