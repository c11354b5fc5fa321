/*
 * Keeps the type, grade and body count handed over by Init, and offers no fields for reflection.
 */
#include "game/merge/unit_controller.h"

namespace game {

void UnitController::describe(engine::Fields<UnitController>&) {}

void UnitController::Init(UnitType type, int grade, int dividingDamageUnits) {
    _type = type;
    _grade = grade;
    _dividingDamageUnits = dividingDamageUnits;
}

ENGINE_REGISTER(UnitController)

}  // namespace game
