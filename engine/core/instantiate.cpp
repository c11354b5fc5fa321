// Engine::instantiate: copies a tree of objects with their authored fields.
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/prefab.h"

namespace engine {

namespace {

// Copies a tree in two passes sharing `map_`: the first builds all objects and components and
// records which copy stands for which source, the second copies fields with this object as their
// context. Fields wait because one may refer to a part of the tree that the first pass has yet to
// build.
class TreeCopy final : public CloneContext {
public:
    // A null source is not in the map, so it comes back as null.
    Trackable* remap(Trackable* source) const override {
        auto it = map_.find(source);
        return it == map_.end() ? source : it->second;  // outside the tree: same target
    }

    std::unique_ptr<Object> copyStructure(const Object& source) {
        auto copy = std::make_unique<Object>(source.name());
        copy->setTag(source.tag());
        copy->setLayer(source.layer());
        copy->setActive(source.activeSelf());
        const Transform& t = source.transform();
        copy->transform().setLocalPosition(t.localPosition());
        copy->transform().setLocalRotation(t.localRotation());
        copy->transform().setLocalScale(t.localScale());
        map_[const_cast<Object*>(&source)] = copy.get();
        for (const auto& c : source.components()) {
            const TypeInfo& type = c->typeInfo();
            std::unique_ptr<Reflected> made = type.create();
            // The cast relies on a component's type info creating a component; ownership then
            // moves to `copy`, while the map and `pairs_` keep plain pointers.
            auto* component = static_cast<Component*>(made.release());
            component->setEnabled(c->enabled());
            copy->attachComponent(std::unique_ptr<Component>(component));
            map_[c.get()] = component;
            pairs_.push_back({c.get(), component});
        }
        for (const auto& child : source.children()) copy->addChild(copyStructure(*child));
        return copy;
    }

    // Call only after copyStructure() has returned for the root, when the map is complete.
    void copyFieldsOfAll() {
        for (auto [from, to] : pairs_) copyFields(*from, *to, *this);
    }

private:
    std::unordered_map<Trackable*, Trackable*> map_;
    std::vector<std::pair<const Component*, Component*>> pairs_;
};

}  // namespace

std::unique_ptr<Object> copyTree(const Object& source) {
    TreeCopy copy;
    std::unique_ptr<Object> root = copy.copyStructure(source);
    copy.copyFieldsOfAll();
    return root;
}

Object* Engine::instantiate(const Object& source, Object* parent) {
    // Fields are in place before the copy enters a scene, so awake() sees them.
    std::unique_ptr<Object> root = copyTree(source);
    // Either branch hands the tree's ownership over, so the caller gets a pointer it must not
    // delete.
    if (parent) return parent->addChild(std::move(root));
    return scenes_.activeScene().addRoot(std::move(root));
}

}  // namespace engine
