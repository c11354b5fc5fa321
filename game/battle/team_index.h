#pragma once
// The two sides of a battle. Unit templates store the numbers.
#include <array>
#include <utility>

namespace game {

enum class TeamIndex { Player = 0, Enemy = 1 };

constexpr auto enumNames(TeamIndex) {
    return std::array{std::pair{TeamIndex::Player, "Player"}, std::pair{TeamIndex::Enemy, "Enemy"}};
}

}  // namespace game
