/*
 * Binds the three tuning numbers of a tower or fortress to their authored names and help texts,
 * and registers the record type with the engine's reflection.
 */
#include "game/battle/tower_config.h"

#include "engine/core/reflect_codecs.h"

namespace game {

void TowerConfig::describe(engine::Fields<TowerConfig>& f) {
    f.add("ChildUnitsHeightAttackingRadiusKoef", &TowerConfig::ChildUnitsHeightAttackingRadiusKoef,
          "factor on the tower soldiers' aggro radius and squared attack radius")
        .add("HP", &TowerConfig::HP, "health of the tower or fortress")
        .add("TotalDamage", &TowerConfig::TotalDamage, "one tower soldier's shot before division among the soldiers");
}

ENGINE_REGISTER(TowerConfig)

}  // namespace game
