#pragma once
// What an attack does, shared by the ground soldiers' and the tower soldiers'
// attacking states: launching the unit's projectile at its target, and
// showing the attack on the animator.
#include "game/battle/shooting_type.h"

namespace game {

class ITargettable;
class ProjectilesFactory;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

// Takes a projectile of config.SpawningProjectile from the factory (which
// plays the shot sound), places it at the muzzle of one of the unit's
// weapons, shows the muzzle flash and launches it at the target's shoot point
// as it is now: a bullet at the target alone, anything else as a blast of
// config.ExplosionRange against the unit's opponents. A unit without weapons
// shoots from its aiming point.
void FireProjectile(ProjectilesFactory* projectilesFactory, UnitController& unit, const UnitConfig& config,
                    ITargettable& target, float damage);

// Trigger: true fires "ShootTrigger", false does nothing; Bool: "IsShooting".
void ShowAttacking(const UnitAnimatorData& animatorData, ShootingType shootingType, bool value);

}  // namespace game
