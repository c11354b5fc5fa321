/*
 * Carries out one attack: FireProjectile takes a shot from the factory, places it, adds the flash
 * and launches it, while ShowAttacking drives the animator. The shot arrives inactive and is
 * positioned before StartFlying activates it, so it does not appear at its old place. Without a
 * factory or a projectile the call ends early and nothing is launched.
 */
#include "game/battle/states/attack_actions.h"

#include "game/battle/battle_warning.h"
#include "game/battle/i_targettable.h"
#include "game/battle/projectiles/projectile.h"
#include "game/battle/projectiles/projectiles_factory.h"
#include "game/battle/unit_animator_data.h"
#include "game/battle/unit_config.h"
#include "game/battle/unit_controller.h"
#include "game/battle/weapon_container.h"

namespace game {

void FireProjectile(ProjectilesFactory* projectilesFactory, UnitController& unit, const UnitConfig& config,
                    ITargettable& target, float damage) {
    if (!projectilesFactory) {
        WarnOnce("unit \"" + unit.object().name() + "\" fires without a projectile factory; its shots are lost");
        return;
    }
    Projectile* projectile = projectilesFactory->SpawnProjectile(config.SpawningProjectile, config.ShootSoundClip);
    if (!projectile) return;
    WeaponContainer* weapon = unit.GetWeapon();
    if (!weapon)
        WarnOnce("unit \"" + unit.object().name() + "\" (" + unit.object().path() +
                 ") shoots but has no WeaponContainer; its shots leave from its aiming point");
    const glm::vec3 shotPosition = weapon ? weapon->GetShootPosition() : unit.GetTransform().position();
    const glm::vec3 endPoint = target.GetShootTargetPoint().position();
    projectile->transform().setPosition(shotPosition);
    // The flash takes its direction from a weapon chosen again.
    WeaponContainer* flashWeapon = unit.GetWeapon();
    projectilesFactory->SpawnParticle(config.SpawningProjectile, shotPosition,
                                      flashWeapon ? flashWeapon->GetShootForward() : unit.transform().forward());
    // Only Bullet_0 takes the single-target form; Plasma and SnowBall, though not named rockets,
    // get a range and a team as well.
    if (config.SpawningProjectile == ProjectileType::Bullet_0)
        projectile->StartFlying(damage, &target, shotPosition, endPoint);
    else projectile->StartFlying(damage, shotPosition, endPoint, config.ExplosionRange, unit.GetTeamIndex(), &target);
}

void ShowAttacking(const UnitAnimatorData& animatorData, ShootingType shootingType, bool value) {
    // The flag stays as set, so false has to be passed on to end the attack; a trigger has nothing
    // to take back.
    if (shootingType == ShootingType::Bool) animatorData.SetBool(UnitAnimatorData::IS_SHOOTING_HASH, value);
    else if (value) animatorData.SetTrigger(UnitAnimatorData::SHOOT_TRIGGER_HASH);
}

}  // namespace game
