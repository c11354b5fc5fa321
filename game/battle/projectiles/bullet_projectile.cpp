#include "game/battle/projectiles/bullet_projectile.h"

namespace game {

void BulletProjectile::describe(engine::Fields<BulletProjectile>& f) { f.base<Projectile>(); }

void BulletProjectile::Fly(float t) {
    transform().setPosition(_startPoint + (GetSmoothEndPointMove() - _startPoint) * t);
}

void BulletProjectile::EndFlying() {
    Projectile::EndFlying();
    _isEndedFly = true;
    // A receiver that is gone is not hit; the bullet has flown to where it
    // was last seen.
    if (ITargettable* receiver = _damageReceiver.get())
        receiver->GetDamage(_damage, DirectionOrZero(receiver->GetShootTargetPoint().position() - _startPoint), true);
    PullObjectToPool();
}

ENGINE_REGISTER(BulletProjectile)

}  // namespace game
