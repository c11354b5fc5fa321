#pragma once
// What the enemy buildings do with their authored parts: swap the intact
// mesh for the breaking one, play an animator trigger on it, spawn an effect.
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/prefab.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine

namespace game {

// Shows `shown`, hides `hidden`; either may be missing.
void SwapMeshes(const engine::Handle<engine::Object>& shown, const engine::Handle<engine::Object>& hidden);
// The animator on `part`, or null.
engine::Animator* AnimatorOn(const engine::Handle<engine::Object>& part);
// A copy of `effect` at `position`, unrotated; nothing without a template.
void SpawnEffect(const std::shared_ptr<const engine::Prefab>& effect, glm::vec3 position);

}  // namespace game
