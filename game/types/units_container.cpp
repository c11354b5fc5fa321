/*
 * Answers questions about the unit catalogue by linear search. FindUnit picks the entry of a type,
 * FindGrade adds the range check on the grade, and the public lookups turn a missing result into a
 * fallback of their own: null, false, -1, an empty string or a default name.
 */
#include "game/types/units_container.h"

#include "engine/core/reflect_codecs.h"

namespace game {

void UnitsContainer::UnitGradeData::describe(engine::StructFields<UnitGradeData>& f) {
    f.add("UnitPrefab", &UnitGradeData::UnitPrefab, "template of the squad of this type and grade")
        .add("BigIcon", &UnitGradeData::BigIcon, "picture shown large in the new-unit panel")
        .add("CroppedIcon", &UnitGradeData::CroppedIcon, "small picture in the new-unit panel's grade row")
        .add("UnitName", &UnitGradeData::UnitName, "display name");
}

void UnitsContainer::UnitData::describe(engine::StructFields<UnitData>& f) {
    f.add("Type", &UnitData::Type, "unit kind").add("Grades", &UnitData::Grades, "grades, weakest first");
}

void UnitsContainer::describe(engine::Fields<UnitsContainer>& f) {
    f.add("Units", &UnitsContainer::Units, "one entry per unit type");
}

const UnitsContainer::UnitData* UnitsContainer::FindUnit(UnitType type) const {
    for (const UnitData& unit : Units)
        if (unit.Type == type) return &unit;
    return nullptr;
}

// The result points into the catalogue's own vector, so it holds only as long as Units and its
// grades are not changed.
const UnitsContainer::UnitGradeData* UnitsContainer::FindGrade(UnitType type, int grade) const {
    const UnitData* unit = FindUnit(type);
    // The size is cast to int so that the comparison stays signed; the check must precede the
    // indexing, which has no bounds check.
    if (!unit || grade < 0 || grade >= static_cast<int>(unit->Grades.size())) return nullptr;
    return &unit->Grades[static_cast<std::size_t>(grade)];
}

const engine::Prefab* UnitsContainer::GetUnitByTypeAndGrade(UnitType type, int grade) const {
    const UnitGradeData* data = FindGrade(type, grade);
    return data ? data->UnitPrefab.get() : nullptr;
}

// Grades past the end count as the maximum too: with three grades, 2 and 5 both give true. An
// unknown type gives false.
bool UnitsContainer::IsGradeMaxForUnitType(UnitType type, int grade) const {
    const UnitData* unit = FindUnit(type);
    // The cast comes before the subtraction: for an empty list it gives -1, where the unsigned
    // size would wrap to a huge number.
    return unit && grade >= static_cast<int>(unit->Grades.size()) - 1;
}

std::string UnitsContainer::GetUnitName(UnitType type, int grade) const {
    const UnitGradeData* data = FindGrade(type, grade);
    // The default name stands in for a missing type or grade; an entry authored with an empty name
    // returns that empty name.
    return data ? data->UnitName : "SOLDIER";
}

int UnitsContainer::GetMaxGradesForUnitType(UnitType type) const {
    const UnitData* unit = FindUnit(type);
    return unit ? static_cast<int>(unit->Grades.size()) : -1;
}

std::string UnitsContainer::GetBigIconSprite(UnitType type, int grade) const {
    const UnitGradeData* data = FindGrade(type, grade);
    // An empty result means either a missing grade or one authored without a picture; callers
    // cannot tell which.
    return data ? data->BigIcon : std::string();
}

std::string UnitsContainer::GetCroppedIconSprite(UnitType type, int grade) const {
    const UnitGradeData* data = FindGrade(type, grade);
    return data ? data->CroppedIcon : std::string();
}

// A grade that is listed but has no template counts as absent here, although its name and icons
// can still be looked up.
bool UnitsContainer::HasUnit(UnitType type, int grade) const { return GetUnitByTypeAndGrade(type, grade) != nullptr; }

ENGINE_REGISTER(UnitsContainer)

}  // namespace game
