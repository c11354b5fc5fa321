#pragma once
// The rocket strike: a marker grows on the tapped spot, a rocket streaks down
// onto it from high above, and on impact every enemy participant near the
// spot takes the same damage. Several strikes may be in the air at once.
#include "game/abilities/ability_base.h"

namespace game {

class RocketAbility final : public AbilityBase {
public:
    void UseAbility(glm::vec3 abilityPoint, glm::vec3 normal) override;
};

}  // namespace game
