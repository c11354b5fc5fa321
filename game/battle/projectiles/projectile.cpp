/*
 * Carries a pooled shot from launch to its return. Launch stores the flight and restores the
 * trail; update then adds each frame's share of the path to _t and passes it to the subclass's
 * Fly, until _t exceeds 1 and EndFlying runs instead. Init comes before the first launch, because
 * it records the trail's parent that SetObjectFromPool puts back. PullObjectToPool resets _t and
 * _isEndedFly; Launch does not, so a shot is reused only after it was pulled.
 */
#include "game/battle/projectiles/projectile.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"

namespace game {

namespace {
// Below this a flight has no length and a direction has no way.
constexpr float kMinLength = 1e-5f;
}  // namespace

void Projectile::describe(engine::Fields<Projectile>& f) {
    f.base<engine::Component>();
    f.add("_trail", &Projectile::_trail,
          "smoke or tracer ribbon, a child of the projectile; left to fade where the flight ends")
        .add("_flyingSpeed", &Projectile::_flyingSpeed, "flight speed in world units per second");
}

void Projectile::Init(const TargetFinder* targetFinder, ObjectPool<Projectile>* projectilesPool, ProjectileType type,
                      ISoundEffects* sounds, EffectPool* effects) {
    _sounds = sounds;
    _effects = effects;
    _type = type;
    _projectilesPool = projectilesPool;
    _targetFinder = targetFinder;
    // Recorded while the trail is still attached; EndFlying later detaches it.
    if (engine::TrailRenderer* trail = _trail.get()) _trailDefaultTransform = trail->object().parent();
}

void Projectile::StartFlying(float damage, ITargettable* damageReceiver, glm::vec3 startPoint, glm::vec3 endPoint) {
    Launch(damage, damageReceiver, startPoint, endPoint);
}

void Projectile::StartFlying(float damage, glm::vec3 startPoint, glm::vec3 endPoint, float explosionRange,
                             TeamIndex teamID, ITargettable* damageReceiver) {
    _teamID = teamID;
    _explosionRange = explosionRange;
    Launch(damage, damageReceiver, startPoint, endPoint);
}

void Projectile::Launch(float damage, ITargettable* damageReceiver, glm::vec3 startPoint, glm::vec3 endPoint) {
    SetObjectFromPool();
    object().setActive(true);
    transform().setForward(endPoint - startPoint);
    _damageReceiver = damageReceiver;
    _damage = damage;
    _startPoint = startPoint;
    _endPoint = endPoint;
    _lastPointMove = endPoint;
    // An arc is timed by its straight length too, so it takes as long as a direct flight between
    // the same points.
    _flyingSpeedMultiplier = glm::length(startPoint - endPoint);
}

void Projectile::SetObjectFromPool() {
    engine::TrailRenderer* trail = _trail.get();
    if (!trail) return;
    trail->clear();
    engine::Object* home = _trailDefaultTransform.get();
    // Without a recorded parent, or once that is gone, the trail goes on the projectile itself.
    trail->object().setParent(home ? home : &object(), false);
    trail->transform().setLocalPosition(glm::vec3(0.f));
}

void Projectile::PullObjectToPool() {
    if (_projectilesPool) _projectilesPool->Pull(this);
    object().setActive(false);
    _isEndedFly = false;
    _t = 0.f;
}

void Projectile::EndFlying() {
    if (engine::TrailRenderer* trail = _trail.get()) trail->object().setParent(nullptr, true);
}

void Projectile::update() {
    if (_isEndedFly) return;
    _t += GetFlyingSpeed();
    // A _t of exactly 1 still gets a Fly at the end point; arrival then comes a frame later. An
    // override of EndFlying has to pull the projectile or set _isEndedFly, as nothing here stops
    // the next update from arriving again.
    if (_t > 1.f) {
        EndFlying();
        return;
    }
    Fly(std::clamp(_t, 0.f, 1.f));
}

float Projectile::GetFlyingSpeed() const {
    const float frameTime = engine::engineTime().deltaTime();
    if (frameTime <= 0.f) return 0.f;
    // Tested after the time check, so stopped time holds even a flight of no length. Infinity
    // takes _t past 1 in the same update, without a division by zero; the negated comparison also
    // catches a NaN speed.
    if (_flyingSpeedMultiplier < kMinLength || !(_flyingSpeed > 0.f)) return std::numeric_limits<float>::infinity();
    // 20 units at speed 10 with a frame of 0.02 s gives 0.01, so about 100 frames or 2 seconds.
    return frameTime * _flyingSpeed / _flyingSpeedMultiplier;
}

void Projectile::PlayExplosionParticle() {
    if (_sounds) _sounds->PlaySound(AudioType::Destroying_Projectile, true);
}

glm::vec3 Projectile::GetSmoothEndPointMove() {
    if (ITargettable* receiver = _damageReceiver.get()) _lastPointMove = receiver->GetShootTargetPoint().position();
    return _lastPointMove;
}

glm::vec3 Projectile::DirectionOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length < kMinLength ? glm::vec3(0.f) : v / length;
}

// Height is dropped before normalizing, so (3, 4, 0) gives (1, 0, 0) and a vertical vector gives
// zero.
glm::vec3 Projectile::PlanarDirectionOrZero(glm::vec3 v) { return DirectionOrZero({v.x, 0.f, v.z}); }

}  // namespace game
