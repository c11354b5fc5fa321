/*
 * Gives the tuning values of a unit kind their authored names and help texts and registers the
 * record. Nothing here limits a value, so code that reads one has to cope with zero or negative
 * numbers, as UnitController does when it floors the walking speed at 0.
 */
#include "game/battle/unit_config.h"

#include "engine/core/reflect_codecs.h"

namespace game {

void UnitConfig::describe(engine::Fields<UnitConfig>& f) {
    // AggroRadius, AttackingSpeed and AttackingRadius default to 0, which UnitConfigRules reports,
    // so a usable record has to set all three.
    f.add("AggroRadius", &UnitConfig::AggroRadius, "planar radius within which the unit notices an opponent")
        .add("AttackingSpeed", &UnitConfig::AttackingSpeed, "seconds between two attacks")
        .add("HP", &UnitConfig::HP, "health of the kind; a squad shares it among its bodies")
        .add("Damage", &UnitConfig::Damage, "damage of one attack")
        .add("ShootingType", &UnitConfig::ShootingType,
             "Trigger: \"ShootTrigger\" per attack; Bool: \"IsShooting\" held")
        .add("SpawningProjectile", &UnitConfig::SpawningProjectile, "the projectile of ranged attacks")
        .add("ShootSoundClip", &UnitConfig::ShootSoundClip, "the sound of a shot")
        .add("ExplosionRange", &UnitConfig::ExplosionRange, "blast radius of explosive projectiles")
        .add("MovementSpeed", &UnitConfig::MovementSpeed, "walking speed of the navigation agent")
        .add("HasWeapon", &UnitConfig::HasWeapon, "true: attacks fire projectiles; false: direct blows")
        .add("DelayBeforeSpawnProjectile", &UnitConfig::DelayBeforeSpawnProjectile,
             "seconds from the start of an attack to its shot or blow")
        .add("AttackingRadius", &UnitConfig::AttackingRadius, "planar distance at which the unit stops and attacks");
}

ENGINE_REGISTER(UnitConfig)

}  // namespace game
