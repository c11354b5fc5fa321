#pragma once
// The sword blow: after a 2 s swing the blade strikes the ground at the
// action point with a double crash and a short camera shake; a moment later
// every player unit within 3 units is hurt. The boss then takes a while to
// recover (_useSeconds sets how long) before it acts again. Used again
// whenever its cooldown has run out anew.
#include <memory>

#include "engine/core/prefab.h"
#include "game/enemies/boss/boss_ability.h"

namespace game {

class SwordAttack final : public BossAbility {
    ENGINE_REFLECTED(SwordAttack)
public:
    static constexpr float WIND_UP_SECONDS = 2.f;
    static constexpr float HIT_DELAY_SECONDS = 0.3f;
    static constexpr float HIT_RADIUS = 3.f;
    // The part of _useSeconds already spent before the recovery starts.
    static constexpr float USE_SECONDS_BEFORE_RECOVERY = 1.3f;

    static void describe(engine::Fields<SwordAttack>& f);

protected:
    engine::Routine Attacking(const TargetFinder* targetFinder) override;

private:
    std::shared_ptr<const engine::Prefab> _vfx;
    float _useSeconds = 2.f;
    float _damage = 5400.f;
};

}  // namespace game
