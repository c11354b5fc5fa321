/*
 * Turns a screen point into a hit in the physics world and fires the ability there. Tick serves
 * the player's taps and goes through the stock, while ForceUseAbility skips both the UI test and
 * the stock. Both share Raycast, as does the plain point query.
 */
#include "game/abilities/ability_raycaster.h"

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_input.h"
#include "game/abilities/ability_base.h"
#include "game/abilities/ability_timer.h"

namespace game {

AbilityRaycaster::AbilityRaycaster(engine::LayerMask maskToInteractWith, AbilityBase& ability,
                                   AbilityTimer& abilityTimer, engine::Camera* camera)
    : _maskToInteractWith(maskToInteractWith), _ability(ability), _abilityTimer(abilityTimer), _camera(camera) {}

void AbilityRaycaster::Tick() {
    const engine::Input* input = engine::Engine::current().module<engine::Input>();
    if (!input || !input->pointerPressed()) return;
    const glm::vec2 pointer = input->pointerPosition();
    if (IsPointerOverUIObject(pointer)) return;
    const auto hit = Raycast(pointer);
    if (!hit) return;
    // Asked last, so a tap on the UI or one whose ray hits nothing never reaches the stock.
    if (!_abilityTimer.TryUseAbility()) return;
    _ability.UseAbility(hit->point, hit->normal);
}

glm::vec3 AbilityRaycaster::GetWoldTouchPosition(glm::vec2 inputPosition) const {
    const auto hit = Raycast(inputPosition);
    // A miss comes back as MISS_POINT, so callers must compare with it before using the result as
    // a place.
    return hit ? hit->point : MISS_POINT;
}

void AbilityRaycaster::ForceUseAbility(glm::vec2 inputPosition) {
    if (const auto hit = Raycast(inputPosition)) _ability.UseAbility(hit->point, hit->normal);
}

bool AbilityRaycaster::IsPointerOverUIObject(glm::vec2 screenPosition) const {
    const engine::UiInput* ui = engine::Engine::current().module<engine::UiInput>();
    // Without a UiInput module no point counts as covered.
    return ui && ui->isOverUi(screenPosition);
}

std::optional<engine::RaycastHit> AbilityRaycaster::Raycast(glm::vec2 screenPosition) const {
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    const engine::Camera* camera = _camera.get();
    // A lacking world or camera looks the same to callers as a ray that hit nothing.
    if (!world || !camera) return std::nullopt;
    return world->raycast(camera->screenPointToRay(screenPosition), engine::PhysicsWorld::kUnlimited,
                          _maskToInteractWith);
}

}  // namespace game
