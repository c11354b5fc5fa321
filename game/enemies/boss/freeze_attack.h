#pragma once
// The freeze: after a 1.5 s cast a ring of ice bursts out around the action
// point with a crack; a moment later every player unit within the radius is
// frozen where it stands (no moving, animating or attacking) for a few
// seconds and covered in ice. Used once per battle.
#include <memory>

#include "engine/core/prefab.h"
#include "game/enemies/boss/boss_ability.h"

namespace game {

class FreezeAttack final : public BossAbility {
    ENGINE_REFLECTED(FreezeAttack)
public:
    static constexpr float WIND_UP_SECONDS = 1.5f;
    static constexpr float FREEZE_DELAY_SECONDS = 0.1f;

    static void describe(engine::Fields<FreezeAttack>& f);

protected:
    engine::Routine Attacking(const TargetFinder* targetFinder) override;

private:
    std::shared_ptr<const engine::Prefab> _vfxCircle;
    std::shared_ptr<const engine::Prefab> _vfxFreeze;
    float _freezeSeconds = 4.f;
    float _radius = 4.f;
};

}  // namespace game
