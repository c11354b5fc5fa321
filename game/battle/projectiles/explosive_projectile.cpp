#include "game/battle/projectiles/explosive_projectile.h"

#include "game/core/effect_placement.h"
#include "game/battle/target_finder.h"

namespace game {

void ExplosiveProjectile::describe(engine::Fields<ExplosiveProjectile>& f) {
    f.base<Projectile>();
    f.add("_explosionParticle", &ExplosiveProjectile::_explosionParticle,
          "template of the blast effect, made where the rocket lands; it removes itself");
}

void ExplosiveProjectile::Fly(float t) { transform().setPosition(_startPoint + (_endPoint - _startPoint) * t); }

void ExplosiveProjectile::Explode(glm::vec3 pushOrigin, BlastSound sound) {
    Projectile::EndFlying();
    _isEndedFly = true;
    if (_targetFinder)
        for (ITargettable* opponent : _targetFinder->FindAllUnitsInRadius(_explosionRange, _endPoint, _teamID))
            opponent->GetDamage(_damage, PlanarDirectionOrZero(opponent->GetTransform().position() - pushOrigin), true);
    if (sound == BlastSound::BeforeEffect) PlayExplosionParticle();
    CreateExplosionEffect();
    if (sound == BlastSound::AfterEffect) PlayExplosionParticle();
    PullObjectToPool();
}

void ExplosiveProjectile::CreateExplosionEffect() {
    if (_explosionParticle) PlaceEffect(*_explosionParticle, transform().position(), std::nullopt, object().parent());
}

}  // namespace game
