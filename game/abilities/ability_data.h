#pragma once
// The level's rocket strike as the battle drives it: the shared config, the
// stock and the tap reader, ticked in that order (taps, then charging) once
// per battle frame.
#include <memory>

#include "game/abilities/ability_raycaster.h"
#include "game/abilities/ability_timer.h"
#include "game/battle/i_battle_ability.h"

namespace game {

class AbilityConfig;

class AbilityData final : public IBattleAbility {
public:
    AbilityData(std::shared_ptr<const AbilityConfig> config, AbilityTimer& timer, AbilityRaycaster& raycaster)
        : Config(std::move(config)), Timer(timer), Raycaster(raycaster) {}

    void Tick() override {
        Raycaster.Tick();
        Timer.Tick();
    }

    std::shared_ptr<const AbilityConfig> Config;
    AbilityTimer& Timer;
    AbilityRaycaster& Raycaster;
};

}  // namespace game
