/*
 * Selects a soldier's look by animator layer weights. The player's entry point takes the type from
 * its caller and the enemy's from the authored field; both end in SetUp.
 */
#include "game/battle/unit_animator_start_values_setter.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"

namespace game {

void UnitAnimatorStartValuesSetter::describe(engine::Fields<UnitAnimatorStartValuesSetter>& f) {
    f.add("_overrideUnitType", &UnitAnimatorStartValuesSetter::_overrideUnitType, "the look of an enemy soldier")
        .add("_overrideUnitGrade", &UnitAnimatorStartValuesSetter::_overrideUnitGrade, "not read by the game");
}

void UnitAnimatorStartValuesSetter::InitAsPlayer(engine::Animator* animator, UnitType type, int /*grade*/) {
    if (animator) SetUp(*animator, type);
}

void UnitAnimatorStartValuesSetter::InitAsEnemy(engine::Animator* animator) {
    if (animator) SetUp(*animator, _overrideUnitType);
}

void UnitAnimatorStartValuesSetter::SetUp(engine::Animator& animator, UnitType type) {
    static constexpr auto IDLE_ID = engine::Animator::paramId(UNIT_IDLE_ANIMATIONS);
    static constexpr auto TYPE_ID = engine::Animator::paramId(UNIT_TYPE);
    const int typeLayer = static_cast<int>(type);
    // Each layer is written, so no weight from an earlier setup survives. A type without a layer
    // of its own leaves all at 0: type 4 on an animator with layers 0 to 3.
    for (int layer = 0; layer < animator.layerCount(); ++layer)
        animator.setLayerWeight(layer, layer == typeLayer ? 1.f : 0.f);
    // The upper bound is left out, so the draw is 0, 1 or 2.
    animator.setFloat(IDLE_ID, static_cast<float>(engine::Engine::current().random().range(0, IDLE_ANIMATIONS_AMOUNT)));
    animator.setInteger(TYPE_ID, typeLayer);
}

ENGINE_REGISTER(UnitAnimatorStartValuesSetter)

}  // namespace game
