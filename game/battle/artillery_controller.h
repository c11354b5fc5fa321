#pragma once
// A unit controller of its own kind that adds nothing to the base: it has no
// health model and no behaviour, so it neither fights nor dies.
#include "game/battle/unit_controller.h"

namespace game {

class ArtilleryController final : public UnitController {
    ENGINE_REFLECTED(ArtilleryController)
public:
    static void describe(engine::Fields<ArtilleryController>& f);
};

}  // namespace game
