#pragma once
// Tuning of one unit kind (per type and grade for the player's squads, per
// look for enemy soldiers and bosses). Authored as a content record and
// shared by every unit that names it; never changed at run time.
#include "engine/core/reflect.h"
#include "game/battle/projectiles/projectile_type.h"
#include "game/battle/shooting_type.h"
#include "game/types/audio_type.h"

namespace game {

class UnitConfig : public engine::Record {
    ENGINE_REFLECTED(UnitConfig)
public:
    static void describe(engine::Fields<UnitConfig>& f);

    float AggroRadius = 0.f;
    float AttackingSpeed = 0.f;
    float HP = 100.f;
    float Damage = 50.f;
    game::ShootingType ShootingType = game::ShootingType::Trigger;
    ProjectileType SpawningProjectile = ProjectileType::Bullet_0;
    AudioType ShootSoundClip = AudioType::None;
    float ExplosionRange = 3.f;
    float MovementSpeed = 5.f;
    bool HasWeapon = true;
    float DelayBeforeSpawnProjectile = 0.f;
    float AttackingRadius = 0.f;
};

}  // namespace game
