#pragma once
#include <array>
#include <utility>

namespace game {

// The screens of a level. The numbers are part of the authored templates'
// meaning and do not change; MainMenu has no panel.
enum class UIPanelType {
    None = 0,
    MergeState = 1,
    BattleState = 2,
    Win = 3,
    Failed = 4,
    MainMenu = 5,
    NewUnit = 6,
    Pause = 7,
    Cheats = 8
};

constexpr auto enumNames(UIPanelType) {
    using T = UIPanelType;
    return std::array{std::pair{T::None, "None"},
                      std::pair{T::MergeState, "MergeState"},
                      std::pair{T::BattleState, "BattleState"},
                      std::pair{T::Win, "Win"},
                      std::pair{T::Failed, "Failed"},
                      std::pair{T::MainMenu, "MainMenu"},
                      std::pair{T::NewUnit, "NewUnit"},
                      std::pair{T::Pause, "Pause"},
                      std::pair{T::Cheats, "Cheats"}};
}

}  // namespace game
