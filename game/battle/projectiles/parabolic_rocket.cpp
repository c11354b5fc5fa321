/*
 * Moves a projectile along the straight line between its launch points, lifted by an authored
 * curve, and sets off its blast from wherever it stands on arrival.
 */
#include "game/battle/projectiles/parabolic_rocket.h"

#include <glm/geometric.hpp>

namespace game {

namespace {
// A step shorter than this gives no heading; the nose then points down.
constexpr float kMinStepSq = 9.9999994e-11f;
}  // namespace

void ParabolicRocket::describe(engine::Fields<ParabolicRocket>& f) {
    f.base<ExplosiveProjectile>();
    f.add("_parabolicMovementCurve", &ParabolicRocket::_parabolicMovementCurve,
          "height over the flight (time 0..1), as a share of _maxFlyingHeight")
        .add("_maxFlyingHeight", &ParabolicRocket::_maxFlyingHeight, "height of the arc where the profile is 1");
}

void ParabolicRocket::Fly(float t) {
    prevPos = transform().position();
    // With a height of 4 and a curve value of 0.5 at t = 0.5, the rocket is 2 units above the
    // middle of the line.
    const glm::vec3 position = _startPoint + (_endPoint - _startPoint) * t +
                               glm::vec3(0.f, 1.f, 0.f) * (_maxFlyingHeight * _parabolicMovementCurve.evaluate(t));
    transform().setPosition(position);
    // Measured from the position read before this move, so the nose follows the arc and not the
    // straight line.
    const glm::vec3 step = position - prevPos;
    transform().setForward(glm::dot(step, step) < kMinStepSq ? glm::vec3(0.f, -1.f, 0.f) : step);
}

void ParabolicRocket::EndFlying() { Explode(transform().position(), BlastSound::AfterEffect); }

ENGINE_REGISTER(ParabolicRocket)

}  // namespace game
