/*
 * Explodes on arrival, passing the rocket's own current position, so the push spreads from where
 * it stands.
 */
#include "game/battle/projectiles/straight_rocket_radial_pushing.h"

namespace game {

void StraightRocketRadialPushing::describe(engine::Fields<StraightRocketRadialPushing>& f) {
    f.base<ExplosiveProjectile>();
}

void StraightRocketRadialPushing::EndFlying() { Explode(transform().position(), BlastSound::BeforeEffect); }

ENGINE_REGISTER(StraightRocketRadialPushing)

}  // namespace game
