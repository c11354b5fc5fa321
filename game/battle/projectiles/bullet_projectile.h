#pragma once
// A bullet: flies straight at its receiver's shoot point, bending towards
// where that point is now while the receiver exists, and hits the receiver
// alone. No blast, no effect, no sound of its own.
#include "game/battle/projectiles/projectile.h"

namespace game {

class BulletProjectile : public Projectile {
    ENGINE_REFLECTED(BulletProjectile)
public:
    static void describe(engine::Fields<BulletProjectile>& f);

protected:
    void EndFlying() override;
    void Fly(float t) override;
};

}  // namespace game
