#pragma once
// The health of an ordinary soldier: its kind's HP shared among the bodies of
// its squad. The hit that takes it to 0 or below kills the unit once; later
// hits are ignored.
#include "game/battle/i_damagable.h"

namespace game {

class IKillable;
class UnitConfig;

class UnitHealth final : public HealthCalculator {
public:
    // unitsDivision: the number of bodies sharing the kind's HP (1 or more).
    UnitHealth(IKillable& killableUnit, const UnitConfig& config, int unitsDivision);

    void TakeDamage(float damageAmount, glm::vec3 directionFrom) override;
    float GetCurrentHealth() const override { return _currentHealth; }

private:
    IKillable& _killableUnit;
    float _maxHealth;
    float _currentHealth;
    bool _isDead = false;
};

}  // namespace game
