#pragma once
// The moments of a level the analytics report; the value names appear in
// the reported texts ("level:3:start").
#include <array>
#include <utility>

namespace game {

enum class LevelState { start = 0, attack = 1, complete = 2, fail = 3 };

constexpr auto enumNames(LevelState) {
    using S = LevelState;
    return std::array{std::pair{S::start, "start"}, std::pair{S::attack, "attack"}, std::pair{S::complete, "complete"},
                      std::pair{S::fail, "fail"}};
}

}  // namespace game
