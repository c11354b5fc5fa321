#pragma once
// What the free-standing towers and the fortress share as battle
// participants: a TowerConfig for their health, a floating health bar, hits
// reported to the battle in full (even past the health left, even after the
// fall), no aggression of their own, no freezing. The soldiers on them are
// not participants; the buildings tick them and pass state requests on.
#include <memory>

#include "engine/core/handle.h"
#include "game/battle/health_with_healthbar.h"
#include "game/battle/i_enemy_building.h"
#include "game/battle/i_killable.h"
#include "game/battle/i_targettable.h"
#include "game/battle/i_unit_data_collector.h"
#include "game/battle/tower_config.h"

namespace game {

class BattleControllerSystem;
class CameraMovement;
class ISoundEffects;
class WorldHealthBar;

class EnemyBuilding : public ITargettable, public IKillable, public IUnitDataCollector, public IEnemyBuilding {
public:
    template <class TBuilding>
    static void DescribeBuildingFields(engine::Fields<TBuilding>& f);

    bool IsDead() const override { return _isDead; }
    void GetDamage(float damage, glm::vec3 directionFrom, bool isStartAggro) override;
    // Buildings do not freeze; nothing freezes the enemy side.
    void SetFreeze(float) override {}
    IDamagable* DamageReceiver() override { return _healthContainer.get(); }
    bool IsAggrable() const override { return false; }
    int GetHealthAmount() const override { return static_cast<int>(Config().HP); }
    bool IsBoss() const override { return false; }
    void SetAttacked() override { Attacked.raise(this); }

    const TowerConfig* GetTowerConfig() const override { return &Config(); }
    const UnitConfig* GetUnitConfig() const override { return nullptr; }

protected:
    // The health bar faces the level's camera; health starts at the config's HP.
    void InitHealth(const EnemyBuildingCollaborators& collaborators);
    const TowerConfig& Config() const;
    void MarkDead() { _isDead = true; }
    BattleControllerSystem* Battle() const { return _battleController; }
    CameraMovement* Camera() const;
    ISoundEffects* Sounds() const { return _sounds; }

    std::shared_ptr<TowerConfig> _config;
    engine::Handle<WorldHealthBar> _worldHealthBar;

private:
    std::unique_ptr<HealthWithHealthbar> _healthContainer;
    BattleControllerSystem* _battleController = nullptr;
    engine::Handle<CameraMovement> _cameraMovement;
    ISoundEffects* _sounds = nullptr;
    bool _isDead = false;
};

}  // namespace game
