#pragma once
// A rocket flying straight to the launch end point whose blast pushes
// everybody outward from where it lands.
#include "game/battle/projectiles/explosive_projectile.h"

namespace game {

class StraightRocketRadialPushing : public ExplosiveProjectile {
    ENGINE_REFLECTED(StraightRocketRadialPushing)
public:
    static void describe(engine::Fields<StraightRocketRadialPushing>& f);

protected:
    void EndFlying() override;
};

}  // namespace game
