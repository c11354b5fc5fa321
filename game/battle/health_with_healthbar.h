#pragma once
// The health of a tower, the fortress or a boss: the record's HP undivided,
// shown on a floating bar. The killing hit removes the bar, then kills the
// participant once; later hits are ignored.
#include "engine/core/handle.h"
#include "game/battle/i_damagable.h"

namespace game {

class IKillable;
class TowerConfig;
class UnitConfig;
class WorldHealthBar;

class HealthWithHealthbar final : public HealthCalculator {
public:
    // healthBar may be null: the health is then shown nowhere.
    HealthWithHealthbar(IKillable& killableUnit, const TowerConfig& config, WorldHealthBar* healthBar);
    HealthWithHealthbar(IKillable& killableUnit, const UnitConfig& config, WorldHealthBar* healthBar);

    void TakeDamage(float damageAmount, glm::vec3 directionFrom) override;
    float GetCurrentHealth() const override { return _currentHealth; }

private:
    HealthWithHealthbar(IKillable& killableUnit, float maxHealth, WorldHealthBar* healthBar);

    IKillable& _killableUnit;
    engine::Handle<WorldHealthBar> _healthBar;
    float _maxHealth;
    float _currentHealth;
    bool _isDead = false;
};

}  // namespace game
