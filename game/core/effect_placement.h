#pragma once
// Copies of effect templates (muzzle flashes, blasts) standing where they
// belong from their first moment: a burst is emitted as the copy enters the
// scene, so the pose is set before it does. The copies remove themselves
// once played.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/core/prefab.h"

namespace game {

// A copy of `effect` at world `position`, facing `forward` (none: no
// rotation), added under `parent` or, without one, to the active scene.
engine::Object* PlaceEffect(const engine::Prefab& effect, glm::vec3 position, std::optional<glm::vec3> forward,
                            engine::Object* parent);

}  // namespace game
