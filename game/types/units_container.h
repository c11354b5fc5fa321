#pragma once
// The unit catalogue: for every unit type its grades, each with the squad
// template, the two icons and the display name. Authored as a content record,
// shared by everyone and never changed at run time.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/reflect.h"
#include "game/types/unit_type.h"

namespace game {

class UnitsContainer : public engine::Record {
    ENGINE_REFLECTED(UnitsContainer)
public:
    struct UnitGradeData {
        std::shared_ptr<const engine::Prefab> UnitPrefab;  // root carries a UnitContainer
        std::string BigIcon;                               // picture names; empty for none
        std::string CroppedIcon;
        std::string UnitName;
        static void describe(engine::StructFields<UnitGradeData>& f);
    };
    struct UnitData {
        UnitType Type = UnitType::Soldier;
        std::vector<UnitGradeData> Grades;  // index = grade, 0 the weakest
        static void describe(engine::StructFields<UnitData>& f);
    };

    std::vector<UnitData> Units;

    static void describe(engine::Fields<UnitsContainer>& f);

    // Every lookup uses the first entry of the type; later entries of the same
    // type are never reached. A grade outside a known type's list counts like
    // an unknown type.
    const engine::Prefab* GetUnitByTypeAndGrade(UnitType type, int grade) const;
    bool IsGradeMaxForUnitType(UnitType type, int grade) const;
    std::string GetUnitName(UnitType type, int grade) const;
    int GetMaxGradesForUnitType(UnitType type) const;  // the number of grades, -1 when unknown
    std::string GetBigIconSprite(UnitType type, int grade) const;
    std::string GetCroppedIconSprite(UnitType type, int grade) const;
    // Whether the catalogue has a template for this type and grade.
    bool HasUnit(UnitType type, int grade) const;

private:
    const UnitData* FindUnit(UnitType type) const;
    const UnitGradeData* FindGrade(UnitType type, int grade) const;
};

}  // namespace game
