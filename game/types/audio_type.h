/*
 * Gives the sound effects and the music pieces fixed numbers, and pairs each number with its text
 * name through an enumNames overload per type.
 */
#pragma once
// The game's sound effects by what they sound for, and its two music pieces.
// Configuration records store the numbers, so they may not change.
#include <array>
#include <utility>

namespace game {

// A new sound takes an unused number and needs its own pair in the table below; nothing ties the
// two lists together, so the compiler does not report a value left out there.
enum class AudioType {
    None = 0,
    Shoot_Soldier = 1,
    Shoot_Sniper = 2,
    Shoot_Tank = 3,
    Shoot_Artillery = 4,
    Shoot_Helicopter = 5,
    Ability_Rocket = 6,
    UI_DefaultButton = 7,
    UI_Close = 8,
    UI_Fail = 9,
    UI_Win = 10,
    UI_NewUnitPanel = 11,
    UI_NewCell = 12,
    Destroying_Tower = 13,
    Destroying_Fortress = 14,
    Destroying_AbilityRocket = 15,
    Destroying_Projectile = 16,
    Destroying_Unit = 17,
    Other_Merge = 18,
    Other_Money = 19,
    Roar_1 = 20,
    Roar_2 = 21,
    Roar_3 = 22,
    Roar_4 = 23,
    Ice = 24,
};

// The unnamed parameter serves only to pick the overload for the type; its value is not read, so
// any AudioType yields the whole table.
constexpr auto enumNames(AudioType) {
    using A = AudioType;
    // The array's length is deduced from the pairs, so adding one needs no count to be updated.
    return std::array{
        std::pair{A::None, "None"},
        std::pair{A::Shoot_Soldier, "Shoot_Soldier"},
        std::pair{A::Shoot_Sniper, "Shoot_Sniper"},
        std::pair{A::Shoot_Tank, "Shoot_Tank"},
        std::pair{A::Shoot_Artillery, "Shoot_Artillery"},
        std::pair{A::Shoot_Helicopter, "Shoot_Helicopter"},
        std::pair{A::Ability_Rocket, "Ability_Rocket"},
        std::pair{A::UI_DefaultButton, "UI_DefaultButton"},
        std::pair{A::UI_Close, "UI_Close"},
        std::pair{A::UI_Fail, "UI_Fail"},
        std::pair{A::UI_Win, "UI_Win"},
        std::pair{A::UI_NewUnitPanel, "UI_NewUnitPanel"},
        std::pair{A::UI_NewCell, "UI_NewCell"},
        std::pair{A::Destroying_Tower, "Destroying_Tower"},
        std::pair{A::Destroying_Fortress, "Destroying_Fortress"},
        std::pair{A::Destroying_AbilityRocket, "Destroying_AbilityRocket"},
        std::pair{A::Destroying_Projectile, "Destroying_Projectile"},
        std::pair{A::Destroying_Unit, "Destroying_Unit"},
        std::pair{A::Other_Merge, "Other_Merge"},
        std::pair{A::Other_Money, "Other_Money"},
        std::pair{A::Roar_1, "Roar_1"},
        std::pair{A::Roar_2, "Roar_2"},
        std::pair{A::Roar_3, "Roar_3"},
        std::pair{A::Roar_4, "Roar_4"},
        std::pair{A::Ice, "Ice"},
    };
}

// The numbers start at 0 again, so a stored number has a meaning only together with the type it
// was stored for.
enum class MusicType { Merge = 0, Battle = 1 };

constexpr auto enumNames(MusicType) {
    return std::array{std::pair{MusicType::Merge, "Merge"}, std::pair{MusicType::Battle, "Battle"}};
}

}  // namespace game
