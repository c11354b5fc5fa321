#pragma once
// A shot: placed at a weapon's muzzle by its shooter and launched with one of
// the StartFlying forms, it flies to the target's shoot point in length /
// _flyingSpeed seconds of game time, deals its damage on arrival and returns
// itself, inactive, to its pool. The kinds differ in their path and in how
// they deal damage; this base holds the launch, the timing, the trail and the
// pool. Projectiles fly in their own update, whether or not a battle ticks.
#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/render/trail_renderer.h"
#include "game/battle/i_targettable.h"
#include "game/battle/projectiles/i_pullable.h"
#include "game/battle/projectiles/object_pool.h"
#include "game/battle/projectiles/projectile_type.h"
#include "game/battle/team_index.h"
#include "game/types/i_sound_effects.h"

namespace game {

class EffectPool;
class TargetFinder;

class Projectile : public engine::Component, public IPullable {
public:
    static void describe(engine::Fields<Projectile>& f);

    // Once, by the factory, right after the projectile was made. `sounds`
    // may be null: the projectile is silent. `effects` may be null: a blast
    // effect is a copy of its own that removes itself.
    void Init(const TargetFinder* targetFinder, ObjectPool<Projectile>* projectilesPool, ProjectileType type,
              ISoundEffects* sounds, EffectPool* effects = nullptr);

    // Bullet launch: hits damageReceiver alone, following its shoot point.
    void StartFlying(float damage, ITargettable* damageReceiver, glm::vec3 startPoint, glm::vec3 endPoint);
    // Explosive launch: a blast of explosionRange around endPoint hits every
    // opponent of teamID inside it.
    void StartFlying(float damage, glm::vec3 startPoint, glm::vec3 endPoint, float explosionRange, TeamIndex teamID,
                     ITargettable* damageReceiver);

    // Puts the trail back on the projectile with no points, ready to launch.
    virtual void SetObjectFromPool();
    // Back into the pool, inactive, with the flight reset.
    void PullObjectToPool() override;

    float FlyingSpeed() const { return _flyingSpeed; }

protected:
    // Arrival: the base leaves the trail behind to fade where it is; each
    // kind then deals its damage and returns to the pool.
    virtual void EndFlying();
    // Places the projectile at flight parameter t in [0, 1].
    virtual void Fly(float t) = 0;

    // The flight parameter's increase this frame: a flight of any length
    // takes length / _flyingSpeed seconds. A flight of no length, or with no
    // speed, lands in its first frame; with time stopped, it stands still.
    float GetFlyingSpeed() const;
    glm::vec3 GetSolidEndPoint() const { return _endPoint; }
    // The blast sound; the kinds make the blast effect themselves.
    void PlayExplosionParticle();
    // Where the receiver's shoot point is now, or was last seen.
    glm::vec3 GetSmoothEndPointMove();

    // The unit vector along v, or zero for a vector too short to have one.
    static glm::vec3 DirectionOrZero(glm::vec3 v);
    // The same on the ground plane (height dropped).
    static glm::vec3 PlanarDirectionOrZero(glm::vec3 v);

    // Authored.
    engine::Handle<engine::TrailRenderer> _trail;
    float _flyingSpeed = 1.f;

    const TargetFinder* _targetFinder = nullptr;
    engine::Handle<ITargettable> _damageReceiver;
    TeamIndex _teamID = TeamIndex::Player;
    ISoundEffects* _sounds = nullptr;
    EffectPool* _effects = nullptr;
    glm::vec3 _startPoint{0.f};
    glm::vec3 _endPoint{0.f};
    float _damage = 0.f;
    float _explosionRange = 0.f;
    float _flyingSpeedMultiplier = 1.f;  // the straight length of the flight
    float _t = 0.f;                      // flight parameter, 0 at launch, past 1 on arrival
    bool _isEndedFly = false;

private:
    void update() override;
    void Launch(float damage, ITargettable* damageReceiver, glm::vec3 startPoint, glm::vec3 endPoint);

    engine::Handle<engine::Object> _trailDefaultTransform;  // the trail's parent when the projectile was made
    ObjectPool<Projectile>* _projectilesPool = nullptr;
    ProjectileType _type = ProjectileType::Bullet_0;
    glm::vec3 _lastPointMove{0.f};
};

}  // namespace game
