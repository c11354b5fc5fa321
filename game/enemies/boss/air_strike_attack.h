#pragma once
// The air strike: the boss calls a rocket down onto the army. After the cast
// (2.6 s) a rocket appears high above the strike point, 8 units in front of
// the attack toward the army, and falls for half a second; its impact hurts
// every player unit within 9 units and shakes the camera hard. The boss
// fights on while the rocket falls. Used once per battle.
#include <memory>

#include "engine/core/prefab.h"
#include "game/enemies/boss/boss_ability.h"

namespace game {

class AirStrikeAttack final : public BossAbility {
    ENGINE_REFLECTED(AirStrikeAttack)
public:
    static constexpr float WIND_UP_SECONDS = 2.6f;
    // The strike point lies this far from the attack toward the army (-z).
    static constexpr float STRIKE_DISTANCE = 8.f;
    static constexpr float ROCKET_HEIGHT = 11.f;
    static constexpr float FALL_SECONDS = 0.5f;
    static constexpr float HIT_RADIUS = 9.f;

    static void describe(engine::Fields<AirStrikeAttack>& f);

protected:
    engine::Routine Attacking(const TargetFinder* targetFinder) override;

private:
    void Impact(engine::Object& rocket, const TargetFinder* targetFinder);

    std::shared_ptr<const engine::Prefab> _vfx;
    std::shared_ptr<const engine::Prefab> _vfxAirStrikeDestroy;
    std::shared_ptr<const engine::Prefab> _rocket;
    float _damage = 5400.f;
};

}  // namespace game
