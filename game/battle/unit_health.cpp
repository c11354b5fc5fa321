/*
 * Takes hits off a health that starts at the kind's HP over the division, 90 HP among 3 giving 30,
 * and reports death through IKillable.
 */
#include "game/battle/unit_health.h"

#include <algorithm>

#include "game/battle/i_killable.h"
#include "game/battle/unit_config.h"

namespace game {

UnitHealth::UnitHealth(IKillable& killableUnit, const UnitConfig& config, int unitsDivision)
    : _killableUnit(killableUnit),
      _maxHealth(config.HP / static_cast<float>(std::max(unitsDivision, 1))),
      _currentHealth(_maxHealth) {}

void UnitHealth::TakeDamage(float damageAmount, glm::vec3 directionFrom) {
    if (_isDead) return;
    _currentHealth -= damageAmount;
    if (_currentHealth > 0.f) return;
    // Set before Kill, so a hit dealt from inside that call is ignored.
    _isDead = true;
    _killableUnit.Kill(directionFrom);
}

}  // namespace game
