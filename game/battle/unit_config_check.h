#pragma once
// The rules of the battle's tuning records: a unit kind or a building
// without health, damage, attack interval, walking speed or radius cannot
// fight as meant. The content loader holds every UnitConfig and TowerConfig
// it reads to them; CheckUnitConfig applies the same rules to a unit's record
// when the unit is set up, for records that never passed the loader, and
// warns once per record. Either way the battle runs with the values as they
// stand, and none of them is ever divided by.
#include <string>

namespace engine {
class RuleReport;
}

namespace game {

class TowerConfig;
class UnitConfig;

void UnitConfigRules(const UnitConfig& config, engine::RuleReport& report);
void TowerConfigRules(const TowerConfig& config, engine::RuleReport& report);

// `user` names the object that uses the record, for records authored inline.
void CheckUnitConfig(const UnitConfig& config, const std::string& user);

}  // namespace game
