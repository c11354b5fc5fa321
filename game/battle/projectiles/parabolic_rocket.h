#pragma once
// A rocket on an arc: the straight line to the launch end point lifted by
// _maxFlyingHeight times the height profile, nose along its path. Its blast
// pushes everybody away from where it lands.
#include <glm/vec3.hpp>

#include "engine/core/curve.h"
#include "game/battle/projectiles/explosive_projectile.h"

namespace game {

class ParabolicRocket : public ExplosiveProjectile {
    ENGINE_REFLECTED(ParabolicRocket)
public:
    static void describe(engine::Fields<ParabolicRocket>& f);

protected:
    void EndFlying() override;
    void Fly(float t) override;

private:
    // Authored.
    engine::AnimationCurve _parabolicMovementCurve;  // height profile over the flight, 0..1
    float _maxFlyingHeight = 4.f;

    glm::vec3 prevPos{0.f};
};

}  // namespace game
