/*
 * Registers the class with reflection, describing only its base's fields.
 */
#include "game/battle/artillery_controller.h"

namespace game {

void ArtilleryController::describe(engine::Fields<ArtilleryController>& f) { f.base<UnitController>(); }

ENGINE_REGISTER(ArtilleryController)

}  // namespace game
