/*
 * Builds and edits the tree of objects and keeps component lifecycle state in step with it. The
 * central step is refreshActiveInHierarchy(), which derives effective activity from the scene, the
 * own flag, the destroying mark and the parent, then enters or removes components from the
 * engine's live lists before calling their hooks. setParent() and addChild() settle ownership,
 * scene and transforms first and refresh last, since the refresh reads those links and may run
 * component code. Ownership sits in unique_ptr lists, while parent and scene links are plain back
 * pointers.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)) {}

// The explicit clears matter: left to itself, C++ destroys members in reverse order of
// declaration, which would take components_ before children_.
Object::~Object() {
    // Children first, then components, so a component's destructor never sees
    // a half-destroyed subtree below it.
    children_.clear();
    components_.clear();
}

void Object::setLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are numbered 0..31");
    layer_ = layer;
}

// Under an inactive parent this only records the flag; hooks run once the parent becomes active
// and its refresh reaches this object.
void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void Object::refreshActiveInHierarchy() {
    const bool nowActive =
        scene_ != nullptr && activeSelf_ && !destroying_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    // Children depend on this object only through activeInHierarchy_, so an unchanged value means
    // the subtree needs no visit.
    if (nowActive == activeInHierarchy_) {
        return;
    }
    // Stored before any hook runs, so a hook that queries activity or calls setEnabled() sees the
    // new state.
    activeInHierarchy_ = nowActive;
    Engine& engine = Engine::current();
    if (nowActive) {
        // Iterate by index: awake() may add components to this object.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // awake() runs once in a component's life, even for a disabled one; later activations
            // go straight to onEnable().
            if (!c->awoken_) {
                c->awoken_ = true;
                c->awake();
            }
            // Checked again after awake(), which may have deactivated the object, disabled the
            // component, or already brought it live through setEnabled().
            if (activeInHierarchy_ && c->enabled_ && !c->live_) {
                engine.goLive(c);
                c->onEnable();
            }
        }
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->live_) {
                engine.leaveLive(c);
                c->onDisable();
            }
        }
    }
    // Parents settle before children, because each child reads its parent's activeInHierarchy_.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActiveInHierarchy();
}

// Only sets the scene link through the subtree and calls no hooks; the caller refreshes activity
// afterwards.
void Object::enterScene(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_) child->enterScene(scene);
}

// The path is relative to this object and leaves out its own name. For "a/b" the first pass takes
// "a" and moves start to 2, the second takes "b" and stops. Among siblings with equal names the
// first wins; a missing part yields null.
Object* Object::findChild(const std::string& path) const {
    const Object* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Object* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Object*>(current);
}

// Hands ownership to the caller, who must store the result or the object dies. The parent branch
// leaves scene_ as it was, and setParent() compares it with the target scene later.
std::unique_ptr<Object> Object::detachFromParent() {
    if (parent_) {
        auto it = std::find_if(parent_->children_.begin(), parent_->children_.end(),
                               [this](const auto& c) { return c.get() == this; });
        assert(it != parent_->children_.end());
        std::unique_ptr<Object> self = std::move(*it);
        parent_->children_.erase(it);
        parent_->transform_.childrenChanged();
        parent_ = nullptr;
        return self;
    }
    if (scene_) return scene_->takeRoot(this);
    return nullptr;  // a detached root is owned by whoever made it
}

void Object::setParent(Object* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    for (Object* a = newParent; a; a = a->parent_) assert(a != this && "an object cannot become its own descendant");
    // The world pose must be read before detaching, while the old parent still contributes to it.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();

    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    std::unique_ptr<Object> self = detachFromParent();
    assert(self && "setParent on a detached root; use addChild on the new parent");
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        newParent->transform_.childrenChanged();
    } else {
        targetScene->insertRoot(std::move(self), targetScene->roots_.size());
    }
    if (targetScene != scene_) enterScene(targetScene);
    transform_.worldDirty_ = false;
    transform_.markDirty();
    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        // Local scale is the world scale divided per axis by the new parent's: world 6 under a
        // parent of 2 gives local 3.
        const glm::vec3 parentScale = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.f);
        transform_.setLocalScale(worldScale / parentScale);
    }
    // If both the old and new places are active nothing changes here, so the move causes no
    // onDisable() or onEnable().
    refreshActiveInHierarchy();
}

std::size_t Object::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void Object::setSiblingIndex(std::size_t index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const std::size_t from = siblingIndex();
    // The index is the final position, counted after removal. In [A, B, C], moving A to 2 leaves
    // [B, C] and inserts at the end, giving [B, C, A]; larger values are clamped to 2.
    index = std::min(index, list.size() - 1);
    std::unique_ptr<Object> self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    if (parent_) parent_->transform_.childrenChanged();
}

// Takes ownership; the returned pointer lasts as long as the child does. If this object is itself
// outside a scene, no hooks run yet.
Object* Object::addChild(std::unique_ptr<Object> child) {
    assert(child && !child->parent_ && !child->scene_ && "addChild takes a detached object");
    Object* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    transform_.childrenChanged();
    raw->transform_.worldDirty_ = false;
    raw->transform_.markDirty();
    if (scene_) {
        raw->enterScene(scene_);
        raw->refreshActiveInHierarchy();
    }
    return raw;
}

Object* Object::createChild(std::string childName) { return addChild(std::make_unique<Object>(std::move(childName))); }

// Starts with the root's own name: "root/arm/hand" here is "arm/hand" for findChild() called on
// that root.
std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// On an inactive object the component is only stored, and awake() waits for the refresh that
// activates the object.
Component* Object::attachComponent(std::unique_ptr<Component> component) {
    assert(component && !component->object_ && "a component belongs to one object");
    Component* raw = component.get();
    raw->object_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->awake();
        if (activeInHierarchy_ && raw->enabled_ && !raw->live_) {
            Engine::current().goLive(raw);
            raw->onEnable();
        }
    }
    return raw;
}

// Sets marks only; components leave the live lists when a later refresh sees destroying_.
void Object::markDestroying() {
    destroying_ = true;
    for (const auto& child : children_) child->markDestroying();
}

// ---- Component ----

Component::~Component() {
    // The check for an engine covers components destroyed after it is gone. onDisable() is not
    // called from here.
    if (live_ && Engine::exists()) Engine::current().leaveLive(this);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While the object is inactive the flag alone is kept, and the next activating refresh acts on
    // it.
    if (!object_ || !object_->activeInHierarchy()) return;
    Engine& engine = Engine::current();
    if (enabled && !live_) {
        engine.goLive(this);
        onEnable();
    } else if (!enabled && live_) {
        engine.leaveLive(this);
        onDisable();
    }
}

}  // namespace engine
