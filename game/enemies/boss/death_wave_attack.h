#pragma once
// The death wave: after a 2 s cast a shock wave grows out of the ground
// behind the attack and rolls out toward its end point; half a second after
// it appears every player unit within 9 units of the action point is hurt
// (once, there: the rolling wave itself is only seen). Used again whenever its
// cooldown has run out anew.
#include <memory>

#include "engine/core/prefab.h"
#include "game/enemies/boss/boss_ability.h"

namespace game {

class DeathWaveAttack final : public BossAbility {
    ENGINE_REFLECTED(DeathWaveAttack)
public:
    static constexpr float WIND_UP_SECONDS = 2.f;
    // The wave appears this far from the attack away from the army (+z).
    static constexpr float WAVE_START_DISTANCE = 8.f;
    static constexpr float GROW_SECONDS = 0.8f;
    static constexpr float ROLL_SECONDS = 7.5f;
    static constexpr float HIT_DELAY_SECONDS = 0.5f;
    static constexpr float HIT_RADIUS = 9.f;

    static void describe(engine::Fields<DeathWaveAttack>& f);

protected:
    engine::Routine Attacking(const TargetFinder* targetFinder) override;

private:
    std::shared_ptr<const engine::Prefab> _vfx;
    engine::Handle<engine::Object> _endPoint;
    float _damage = 6000.f;
};

}  // namespace game
