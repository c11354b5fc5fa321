#pragma once
// The body of one fighting unit inside a squad. On the board a body only
// learns which squad it belongs to and by how many bodies the squad's values
// are shared; the battle gives it its behaviour.
#include "engine/core/object.h"
#include "game/types/unit_type.h"

namespace game {

class UnitController : public engine::Component {
    ENGINE_REFLECTED(UnitController)
public:
    static void describe(engine::Fields<UnitController>& f);

    void Init(UnitType type, int grade, int dividingDamageUnits);

    UnitType Type() const { return _type; }
    int Grade() const { return _grade; }
    int DividingDamageUnits() const { return _dividingDamageUnits; }

private:
    UnitType _type = UnitType::Soldier;
    int _grade = 0;
    int _dividingDamageUnits = 1;
};

}  // namespace game
