#include "game/battle/unit_config_check.h"

#include <cstdint>
#include <cstdio>

#include "game/battle/battle_warning.h"
#include "game/battle/unit_config.h"

namespace game {

void CheckUnitConfig(const UnitConfig& config, const std::string& user) {
    const std::string where = config.sourcePath.empty() ? "the UnitConfig of " + user : config.sourcePath;
    // An inline record is shared by every copy of its template: once per record.
    const std::string record =
        config.sourcePath.empty() ? std::to_string(reinterpret_cast<std::uintptr_t>(&config)) : config.sourcePath;
    auto check = [&](bool bad, const char* field, float value, const char* consequence) {
        if (!bad) return;
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", static_cast<double>(value));
        WarnOnce(record + " " + field, where + ": " + field + " is " + shown + "; " + consequence);
    };
    check(config.HP <= 0.f, "HP", config.HP, "such a unit dies at the first hit");
    check(config.AttackingSpeed <= 0.f, "AttackingSpeed", config.AttackingSpeed,
          "such a unit attacks in every frame it stands in range");
    check(config.MovementSpeed <= 0.f, "MovementSpeed", config.MovementSpeed, "such a unit cannot walk");
    check(config.AggroRadius <= 0.f, "AggroRadius", config.AggroRadius, "such a unit never notices an opponent");
    check(config.AttackingRadius <= 0.f, "AttackingRadius", config.AttackingRadius,
          "such a unit never comes in range to attack");
    check(config.SpawningProjectile != ProjectileType::Bullet_0 && config.HasWeapon && config.ExplosionRange <= 0.f,
          "ExplosionRange", config.ExplosionRange, "its blasts hit nobody");
}

}  // namespace game
