/*
 * Provides the straight flight and the blast that the rocket kinds share. Explode damages
 * opponents around _endPoint but plays the effect at the rocket's own position; each kind supplies
 * the push origin and the order of sound and effect.
 */
#include "game/battle/projectiles/explosive_projectile.h"

#include "game/battle/projectiles/effect_pool.h"
#include "game/battle/target_finder.h"
#include "game/core/effect_placement.h"

namespace game {

void ExplosiveProjectile::describe(engine::Fields<ExplosiveProjectile>& f) {
    f.base<Projectile>();
    f.add("_explosionParticle", &ExplosiveProjectile::_explosionParticle,
          "template of the blast effect, played where the rocket lands");
}

// From x 0 to x 8, a t of 0.25 gives x 2.
void ExplosiveProjectile::Fly(float t) { transform().setPosition(_startPoint + (_endPoint - _startPoint) * t); }

void ExplosiveProjectile::Explode(glm::vec3 pushOrigin, BlastSound sound) {
    Projectile::EndFlying();
    _isEndedFly = true;
    // Without a finder nobody is hit, yet the effect, sound and return to the pool still follow.
    if (_targetFinder)
        for (ITargettable* opponent : _targetFinder->FindAllUnitsInRadius(_explosionRange, _endPoint, _teamID))
            opponent->GetDamage(_damage, PlanarDirectionOrZero(opponent->GetTransform().position() - pushOrigin), true);
    if (sound == BlastSound::BeforeEffect) PlayExplosionParticle();
    CreateExplosionEffect();
    if (sound == BlastSound::AfterEffect) PlayExplosionParticle();
    // Comes last because the effect above still needs the rocket's position and parent.
    PullObjectToPool();
}

void ExplosiveProjectile::CreateExplosionEffect() {
    if (!_explosionParticle) return;
    engine::Object* holder = object().parent();
    if (_effects && holder) _effects->Place(*_explosionParticle, transform().position(), std::nullopt, *holder);
    else PlaceEffect(*_explosionParticle, transform().position(), std::nullopt, holder);
}

}  // namespace game
