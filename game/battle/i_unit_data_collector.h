#pragma once
namespace game {

class TowerConfig;
class UnitConfig;

// The tuning record behind a participant: a unit's UnitConfig or a tower's
// TowerConfig (the other one is null).
class IUnitDataCollector {
public:
    virtual ~IUnitDataCollector() = default;
    virtual const TowerConfig* GetTowerConfig() const = 0;
    virtual const UnitConfig* GetUnitConfig() const = 0;
};

}  // namespace game
