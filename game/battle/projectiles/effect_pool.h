#pragma once
// Copies of one-shot effect templates (muzzle flashes, blasts) kept for
// reuse: a shot places a played-out copy of its template again instead of
// copying the template and destroying the copy every time, so a battle's
// shots make no objects once the pool holds as many copies as are ever
// playing at once. Played-out copies wait, idle, under the parent they were
// placed under, and go with it.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class EffectPool {
public:
    // `effect` playing from its start at world `position`, facing `forward`
    // (none: no rotation), under `parent`: a played-out copy of the same
    // template there, or a new copy.
    engine::Object* Place(const engine::Prefab& effect, glm::vec3 position, std::optional<glm::vec3> forward,
                          engine::Object& parent);
    // Copies made and still alive, playing or waiting.
    std::size_t CopyCount() const;

private:
    struct Copy {
        const engine::Prefab* effect = nullptr;
        engine::Handle<engine::Object> object;
        std::vector<engine::ParticleSystem*> systems;  // the copy's own, alive while it is
    };
    static bool PlayedOut(const Copy& copy);

    std::vector<Copy> _copies;
};

}  // namespace game
