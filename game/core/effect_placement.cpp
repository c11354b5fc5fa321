#include "game/core/effect_placement.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"

namespace game {

engine::Object* PlaceEffect(const engine::Prefab& effect, glm::vec3 position, std::optional<glm::vec3> forward,
                            engine::Object* parent) {
    std::unique_ptr<engine::Object> copy = engine::copyTree(effect.root());
    // A detached copy's pose is its world pose; under a parent it becomes
    // the local pose that keeps it in the same place.
    engine::Transform& pose = copy->transform();
    pose.setRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (forward) pose.setForward(*forward);
    if (parent) {
        const engine::Transform& frame = parent->transform();
        pose.setLocalPosition(frame.inverseTransformPoint(position));
        pose.setLocalRotation(glm::inverse(frame.rotation()) * pose.localRotation());
        return parent->addChild(std::move(copy));
    }
    pose.setPosition(position);
    return engine::Engine::current().scenes().activeScene().addRoot(std::move(copy));
}

}  // namespace game
