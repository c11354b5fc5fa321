/*
 * Names the ways of choosing a level to load and pairs each with its text, the unnamed enumNames
 * parameter merely selecting the overload.
 */
#pragma once
#include <array>
#include <utility>

namespace game {

// Which level LoadLevelState loads.
enum class LevelLoadType { NextLevel = 0, LastLevel = 1, ReloadLevel = 2 };

constexpr auto enumNames(LevelLoadType) {
    return std::array{std::pair{LevelLoadType::NextLevel, "NextLevel"},
                      std::pair{LevelLoadType::LastLevel, "LastLevel"},
                      std::pair{LevelLoadType::ReloadLevel, "ReloadLevel"}};
}

}  // namespace game
