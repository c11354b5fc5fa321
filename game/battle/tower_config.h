#pragma once
// Tuning of a tower or a fortress and of the soldiers standing on it.
#include "engine/core/reflect.h"

namespace game {

class TowerConfig : public engine::Record {
    ENGINE_REFLECTED(TowerConfig)
public:
    static void describe(engine::Fields<TowerConfig>& f);

    // Multiplies the tower soldiers' aggro radius and their squared attack
    // radius: from up high they see further and shoot a little further.
    float ChildUnitsHeightAttackingRadiusKoef = 2.f;
    float HP = 500.f;
    // One tower soldier's shot before it is shared among the soldiers.
    float TotalDamage = 100.f;
};

}  // namespace game
