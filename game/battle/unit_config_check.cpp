/*
 * Tests tuning records for values that would make a unit or a building useless in battle. The two
 * rule functions write to whichever RuleReport they are handed, so one set of rules serves both
 * the registered check and CheckUnitConfig, which passes a local report that turns findings into
 * one-time warnings. The records are read and not corrected.
 */
#include "game/battle/unit_config_check.h"

#include <cstdint>

#include "engine/core/reflect.h"
#include "game/battle/battle_warning.h"
#include "game/battle/tower_config.h"
#include "game/battle/unit_config.h"

namespace game {

void UnitConfigRules(const UnitConfig& config, engine::RuleReport& report) {
    report.requirePositive("HP", config.HP, "such a unit dies at the first hit");
    report.requirePositive("Damage", config.Damage, "such a unit hurts nobody");
    // The value is an interval in seconds, so a smaller number attacks faster: 0.5 means two
    // attacks a second.
    report.requirePositive("AttackingSpeed", config.AttackingSpeed,
                           "such a unit attacks in every frame it stands in range");
    report.requirePositive("MovementSpeed", config.MovementSpeed, "such a unit cannot walk");
    report.requirePositive("AggroRadius", config.AggroRadius, "such a unit never notices an opponent");
    report.requirePositive("AttackingRadius", config.AttackingRadius, "such a unit never comes in range to attack");
    // A blast radius of 0 goes unreported for direct blows and for Bullet_0.
    if (config.HasWeapon && config.SpawningProjectile != ProjectileType::Bullet_0)
        report.requirePositive("ExplosionRange", config.ExplosionRange, "its blasts hit nobody");
}

void TowerConfigRules(const TowerConfig& config, engine::RuleReport& report) {
    report.requirePositive("HP", config.HP, "such a building falls at the first hit");
    report.requirePositive("TotalDamage", config.TotalDamage, "the soldiers on it hurt nobody");
    report.requirePositive("ChildUnitsHeightAttackingRadiusKoef", config.ChildUnitsHeightAttackingRadiusKoef,
                           "the soldiers on it never notice an opponent");
}

ENGINE_REGISTER_RULES(UnitConfig, UnitConfigRules)
ENGINE_REGISTER_RULES(TowerConfig, TowerConfigRules)

void CheckUnitConfig(const UnitConfig& config, const std::string& user) {
    // An inline record is shared by every copy of its template: once per record.
    struct Warnings final : engine::RuleReport {
        std::string where, record;
        void fail(const std::string& field, const std::string& message) override {
            // The key holds record and field but not the user, so the first unit to report a field
            // is the one named in the warning.
            WarnOnce(record + " " + field, where + ": " + message);
        }
        void warn(const std::string& field, const std::string& message) override { fail(field, message); }
    } warnings;
    warnings.where = config.sourcePath.empty() ? "the UnitConfig of " + user : config.sourcePath;
    // An inline record has no path to identify it, so its address stands in; copies sharing the
    // record then share the key.
    warnings.record =
        config.sourcePath.empty() ? std::to_string(reinterpret_cast<std::uintptr_t>(&config)) : config.sourcePath;
    UnitConfigRules(config, warnings);
}

}  // namespace game
