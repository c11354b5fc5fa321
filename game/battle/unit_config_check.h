#pragma once
// Tuning a battle cannot run as meant (no health, no attack interval, no
// walking speed, no radius), reported once per record with its file and
// fields. The battle still runs: the values are used as they stand, and none
// of them is ever divided by.
#include <string>

namespace game {

class UnitConfig;

// `user` names the object that uses the record, for records authored inline.
void CheckUnitConfig(const UnitConfig& config, const std::string& user);

}  // namespace game
