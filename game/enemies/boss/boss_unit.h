#pragma once
// A boss: one large enemy unit with its own floating health bar, an ordinary
// attack (a blow or a shot) and a list of special attacks that take turns
// with it. It stands still until a player unit comes within its aggro radius
// or it is attacked, then walks up to the nearest player unit and attacks on
// a timer; when it dies it falls as a ragdoll, greys out and sinks into the
// ground. The battle sets it up like every enemy unit among the children of
// the level's "EnemiesContainer".
#include <vector>

#include "engine/core/handle.h"
#include "game/battle/unit_controller.h"
#include "game/types/audio_type.h"

namespace game {

class AudioContainer;
class BossAbility;
class WorldHealthBar;

class BossUnit final : public UnitController {
    ENGINE_REFLECTED(BossUnit)
public:
    static void describe(engine::Fields<BossUnit>& f);

    // The common set-up, then the boss's health on its bar, its machine, the
    // bar detached to float on its own, idle. isOnTower, type, grade,
    // towerConfig and dividingDamageUnits are not used: a boss stands alone.
    void Init(TargetFinder* targetFinder, ICoroutineSystem* coroutineSystem, ProjectilesFactory* projectilesFactory,
              BattleControllerSystem* battleController, IBattleUI* ui, VibrationSystem* vibrationSystem, bool isOnTower,
              UnitType type, int grade, const TowerConfig* towerConfig, int dividingDamageUnits) override;
    // The common tick; the bar follows the boss.
    void Tick() override;
    void GoToIdle() override;
    void Kill(glm::vec3 direction) override;
    bool IsBoss() const override { return true; }
    // Sends the boss into the fight (a dead boss stays dead).
    void TriggerMovement() override;

    // Plays the sound on top of whatever its type plays already.
    void Roar(AudioType type);

    WorldHealthBar* HealthBar() const;
    game::AudioContainer* GetAudioContainer() const;
    engine::Animator* BossAnimator() const { return Animator.get(); }
    const std::vector<engine::Handle<BossAbility>>& BossAbilities() const { return _bossAbilities; }

private:
    engine::Handle<WorldHealthBar> _healthBar;
    std::vector<engine::Handle<BossAbility>> _bossAbilities;
    engine::Handle<game::AudioContainer> _audioContainer;
};

}  // namespace game
