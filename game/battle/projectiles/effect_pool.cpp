/*
 * Place replays the first finished copy with the same template and parent, and makes a new one
 * only when there is none. Each copy caches raw pointers to its particle systems, valid only while
 * its object lives, so dead copies are dropped before any is examined.
 */
#include "game/battle/projectiles/effect_pool.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/particle_system.h"
#include "game/core/effect_placement.h"

namespace game {

bool EffectPool::PlayedOut(const Copy& copy) {
    // A copy without particle systems counts as played out and can be reused at once.
    return std::none_of(copy.systems.begin(), copy.systems.end(),
                        [](const engine::ParticleSystem* system) { return system->isAlive(); });
}

engine::Object* EffectPool::Place(const engine::Prefab& effect, glm::vec3 position, std::optional<glm::vec3> forward,
                                  engine::Object& parent) {
    std::erase_if(_copies, [](const Copy& copy) { return !copy.object.alive(); });
    for (Copy& copy : _copies) {
        engine::Object& object = *copy.object;
        // Templates are compared by address, not by content.
        if (copy.effect != &effect || object.parent() != &parent || !PlayedOut(copy)) continue;
        engine::Transform& pose = object.transform();
        pose.setPosition(position);
        // Clears the rotation left by the previous use, which would otherwise stay when no forward
        // is given.
        pose.setRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        if (forward) pose.setForward(*forward);
        // Replayed as a new copy starts: the systems that play on their own.
        for (engine::ParticleSystem* system : copy.systems)
            if (system->playOnAwake) system->play();
        return &object;
    }
    engine::Object* made = PlaceEffect(effect, position, forward, &parent);
    Copy copy{&effect, made, made->getComponentsInChildren<engine::ParticleSystem>()};
    // Kept once played out, to be placed again.
    for (engine::ParticleSystem* system : copy.systems) system->destroyOnFinish = false;
    _copies.push_back(std::move(copy));
    return made;
}

// Counts only live objects, because destroyed copies stay listed until the next Place.
std::size_t EffectPool::CopyCount() const {
    return static_cast<std::size_t>(
        std::count_if(_copies.begin(), _copies.end(), [](const Copy& copy) { return copy.object.alive(); }));
}

}  // namespace game
