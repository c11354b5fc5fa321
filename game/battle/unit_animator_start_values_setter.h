#pragma once
// Sets a unit's animator up for its look: one animator holds one layer per
// unit type, in UnitType order, and only the layer of the unit's type counts;
// the idle animation is picked at random so a squad does not idle in step.
// Enemies take the look authored on the component.
#include "engine/core/object.h"
#include "game/types/unit_type.h"

namespace engine {
class Animator;
}

namespace game {

class UnitAnimatorStartValuesSetter final : public engine::Component {
    ENGINE_REFLECTED(UnitAnimatorStartValuesSetter)
public:
    static constexpr const char* UNIT_IDLE_ANIMATIONS = "IdleAnimations";
    static constexpr const char* UNIT_TYPE = "UnitType";
    static constexpr int IDLE_ANIMATIONS_AMOUNT = 3;

    static void describe(engine::Fields<UnitAnimatorStartValuesSetter>& f);

    // `animator` may be null: nothing is set. The grade does not change the look.
    void InitAsPlayer(engine::Animator* animator, UnitType type, int grade);
    void InitAsEnemy(engine::Animator* animator);

private:
    static void SetUp(engine::Animator& animator, UnitType type);

    UnitType _overrideUnitType = UnitType::Soldier;
    int _overrideUnitGrade = 0;
};

}  // namespace game
