#pragma once
// How an attack shows on a unit's animator: a trigger fired per attack
// ("ShootTrigger") or a flag held while attacking ("IsShooting").
#include <array>
#include <utility>

namespace game {

enum class ShootingType { Trigger = 0, Bool = 1 };

constexpr auto enumNames(ShootingType) {
    return std::array{std::pair{ShootingType::Trigger, "Trigger"}, std::pair{ShootingType::Bool, "Bool"}};
}

}  // namespace game
