#pragma once
// A rocket flying straight to the launch end point whose blast pushes
// everybody away from the shooter, along the line of fire.
#include "game/battle/projectiles/explosive_projectile.h"

namespace game {

class StraightRocketOneDirectionPushing : public ExplosiveProjectile {
    ENGINE_REFLECTED(StraightRocketOneDirectionPushing)
public:
    static void describe(engine::Fields<StraightRocketOneDirectionPushing>& f);

protected:
    void EndFlying() override;
};

}  // namespace game
