/*
 * Subtracts hits from a record's HP, shows the remaining share on a bar and reports death once.
 * The bar is held by a handle, so it may disappear earlier without stopping damage.
 */
#include "game/battle/health_with_healthbar.h"

#include "engine/core/engine.h"
#include "game/battle/i_killable.h"
#include "game/battle/tower_config.h"
#include "game/battle/unit_config.h"
#include "game/battle/world_health_bar.h"

namespace game {

HealthWithHealthbar::HealthWithHealthbar(IKillable& killableUnit, float maxHealth, WorldHealthBar* healthBar)
    : _killableUnit(killableUnit), _healthBar(healthBar), _maxHealth(maxHealth), _currentHealth(maxHealth) {}

HealthWithHealthbar::HealthWithHealthbar(IKillable& killableUnit, const TowerConfig& config, WorldHealthBar* healthBar)
    : HealthWithHealthbar(killableUnit, config.HP, healthBar) {}

HealthWithHealthbar::HealthWithHealthbar(IKillable& killableUnit, const UnitConfig& config, WorldHealthBar* healthBar)
    : HealthWithHealthbar(killableUnit, config.HP, healthBar) {}

void HealthWithHealthbar::TakeDamage(float damageAmount, glm::vec3 directionFrom) {
    if (_isDead) return;
    // Not clamped: with 100 HP, a hit of 30 leaves 70 and a fill of 0.7, and a further hit of 90
    // leaves -20.
    _currentHealth -= damageAmount;
    WorldHealthBar* bar = _healthBar.get();
    // A record without health shows an empty bar rather than dividing by 0.
    if (bar) bar->SetFillAmount(_maxHealth > 0.f ? _currentHealth / _maxHealth : 0.f);
    if (_currentHealth > 0.f) return;
    // Set before Kill, so a hit that arrives while the participant is dying is ignored.
    _isDead = true;
    if (bar) engine::Engine::current().destroy(&bar->object());
    _killableUnit.Kill(directionFrom);
}

}  // namespace game
