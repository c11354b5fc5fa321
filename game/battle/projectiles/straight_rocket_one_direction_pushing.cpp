/*
 * Explodes on arrival, passing the launch point instead of the landing point, so the push leads
 * away from the shooter.
 */
#include "game/battle/projectiles/straight_rocket_one_direction_pushing.h"

namespace game {

void StraightRocketOneDirectionPushing::describe(engine::Fields<StraightRocketOneDirectionPushing>& f) {
    f.base<ExplosiveProjectile>();
}

void StraightRocketOneDirectionPushing::EndFlying() { Explode(_startPoint, BlastSound::AfterEffect); }

ENGINE_REGISTER(StraightRocketOneDirectionPushing)

}  // namespace game
