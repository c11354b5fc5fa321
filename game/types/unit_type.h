#pragma once
// The kinds of unit. The numbers are written into the saved board and the
// names into preference keys, so neither may change.
#include <array>
#include <string>
#include <utility>

namespace game {

enum class UnitType { Soldier = 0, Sniper = 1, Artillery = 2, Tank = 3, Helicopter = 4 };

constexpr auto enumNames(UnitType) {
    return std::array{std::pair{UnitType::Soldier, "Soldier"}, std::pair{UnitType::Sniper, "Sniper"},
                      std::pair{UnitType::Artillery, "Artillery"}, std::pair{UnitType::Tank, "Tank"},
                      std::pair{UnitType::Helicopter, "Helicopter"}};
}

inline constexpr int UNIT_TYPE_COUNT = 5;

// The value name, as used in preference keys ("Sniper").
inline std::string UnitTypeName(UnitType type) {
    for (const auto& [value, name] : enumNames(type))
        if (value == type) return name;
    return std::to_string(static_cast<int>(type));
}

// Whether a stored number names a unit type.
inline bool IsKnownUnitType(int number) { return number >= 0 && number < UNIT_TYPE_COUNT; }

}  // namespace game
