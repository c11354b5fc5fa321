#pragma once
#include "game/types/unit_type.h"

namespace game {

// One obtained unit kind and grade: an entry of the register of obtained
// units and the payload of the new-unit panel.
struct NewUnitData {
    NewUnitData() = default;
    NewUnitData(UnitType type, int grade) : Type(type), Grade(grade) {}

    UnitType Type = UnitType::Soldier;
    int Grade = 0;  // 0-based

    friend bool operator==(const NewUnitData&, const NewUnitData&) = default;
};

}  // namespace game
