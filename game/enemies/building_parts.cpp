/*
 * Stateless helpers shared by the towers and the fortress; each resolves its handle or template
 * first and does nothing when it is empty, so callers can pass unset parts.
 */
#include "game/enemies/building_parts.h"

#include "engine/anim/animator.h"
#include "game/core/effect_placement.h"

namespace game {

void SwapMeshes(const engine::Handle<engine::Object>& shown, const engine::Handle<engine::Object>& hidden) {
    // Showing comes before hiding, so one object passed as both ends up hidden.
    if (engine::Object* on = shown.get()) on->setActive(true);
    if (engine::Object* off = hidden.get()) off->setActive(false);
}

engine::Animator* AnimatorOn(const engine::Handle<engine::Object>& part) {
    engine::Object* object = part.get();
    return object ? object->getComponent<engine::Animator>() : nullptr;
}

void SpawnEffect(const std::shared_ptr<const engine::Prefab>& effect, glm::vec3 position) {
    if (effect) PlaceEffect(*effect, position, std::nullopt, nullptr);
}

}  // namespace game
