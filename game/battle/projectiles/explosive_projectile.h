#pragma once
// The rockets: on arrival a blast around the launch end point (the target's
// shoot point at launch, wherever the target has gone since) hits every
// opponent of the shooter inside it in full and pushes it away from a point
// each kind chooses; then the blast effect and its sound. The kinds fly
// straight unless they say otherwise.
#include <memory>

#include "engine/core/prefab.h"
#include "game/battle/projectiles/projectile.h"

namespace game {

class ExplosiveProjectile : public Projectile {
public:
    static void describe(engine::Fields<ExplosiveProjectile>& f);

protected:
    enum class BlastSound { AfterEffect, BeforeEffect };

    void EndFlying() override = 0;
    void Fly(float t) override;

    // Arrival of every kind: the base's, the blast pushing its victims away
    // from pushOrigin, the effect at the rocket with the sound, back to the pool.
    void Explode(glm::vec3 pushOrigin, BlastSound sound);

    // Authored.
    std::shared_ptr<const engine::Prefab> _explosionParticle;

private:
    void CreateExplosionEffect();
};

}  // namespace game
