// The unit catalogue's lookups and a squad's set-up from its template.
#include "board_fixture.h"

namespace game::testing {
namespace {

// These tests need only the catalogue and the factory of the fixture; none of them builds a field.
class CatalogueTest : public BoardTest {};

TEST_F(CatalogueTest, LookupsOfAKnownType) {
    const UnitsContainer& units = *catalogue;  // 6 grades per type
    // Six grades are numbered 0 to 5, so 5 is the highest. A grade beyond it, such as 7, counts as
    // the maximum too, while GetMaxGradesForUnitType returns the count 6 and not the last index.
    EXPECT_FALSE(units.IsGradeMaxForUnitType(UnitType::Tank, 4));
    EXPECT_TRUE(units.IsGradeMaxForUnitType(UnitType::Tank, 5));
    EXPECT_TRUE(units.IsGradeMaxForUnitType(UnitType::Tank, 7));
    EXPECT_EQ(units.GetMaxGradesForUnitType(UnitType::Tank), 6);
    EXPECT_EQ(units.GetUnitName(UnitType::Sniper, 3), "Sniper3");
    EXPECT_EQ(units.GetBigIconSprite(UnitType::Sniper, 3), "Sniper3_big");
    EXPECT_EQ(units.GetCroppedIconSprite(UnitType::Sniper, 3), "Sniper3_small");
    ASSERT_NE(units.GetUnitByTypeAndGrade(UnitType::Sniper, 3), nullptr);
    EXPECT_EQ(units.GetUnitByTypeAndGrade(UnitType::Sniper, 3)->root().name(), "Sniper3");
}

TEST_F(CatalogueTest, MissingTypesAndGradesGiveTheFallbacks) {
    UnitsContainer units;
    units.Units.push_back(catalogue->Units[1]);  // Sniper only
    struct Case {
        UnitType type;
        int grade;
    };
    // One case for each way to miss: a type that is absent, a grade one past the last (6 with
    // grades 0 to 5), and a negative grade.
    for (const Case c : {Case{UnitType::Helicopter, 0}, Case{UnitType::Sniper, 6}, Case{UnitType::Sniper, -1}}) {
        SCOPED_TRACE(UnitTypeName(c.type) + " " + std::to_string(c.grade));
        EXPECT_EQ(units.GetUnitName(c.type, c.grade), "SOLDIER");
        EXPECT_EQ(units.GetUnitByTypeAndGrade(c.type, c.grade), nullptr);
        EXPECT_EQ(units.GetBigIconSprite(c.type, c.grade), "");
        EXPECT_EQ(units.GetCroppedIconSprite(c.type, c.grade), "");
        EXPECT_FALSE(units.HasUnit(c.type, c.grade));
    }
    EXPECT_EQ(units.GetMaxGradesForUnitType(UnitType::Helicopter), -1);
    // A missing type has no maximum, so even grade 100 is not one, unlike grade 7 of a known type.
    EXPECT_FALSE(units.IsGradeMaxForUnitType(UnitType::Helicopter, 100));
}

TEST_F(CatalogueTest, OnlyTheFirstEntryOfATypeIsUsed) {
    UnitsContainer units;
    UnitsContainer::UnitData first = catalogue->Units[3];  // Tank, 6 grades
    UnitsContainer::UnitData second = first;
    // The second entry differs in both length and name, so using it, or mixing the two, would show
    // as 2 grades or as "shadowed".
    second.Grades.resize(2);
    second.Grades[0].UnitName = "shadowed";
    units.Units = {first, second};
    EXPECT_EQ(units.GetMaxGradesForUnitType(UnitType::Tank), 6);
    EXPECT_EQ(units.GetUnitName(UnitType::Tank, 0), "Tank0");
}

TEST_F(CatalogueTest, SquadCollectsItsActiveBodiesAndSharesItsValuesAmongThem) {
    // The factory shares this catalogue, so a template swapped after SetUp is still the one it
    // copies from.
    catalogue->Units[0].Grades[0].UnitPrefab =
        std::make_shared<engine::Prefab>("templates/mixed.json", MakeSquadTemplate("Mixed", 3, 1));
    UnitContainer* squad = factory->CreateUnit(UnitType::Soldier, 0, {1.f, 2.f, 3.f});
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->Type, UnitType::Soldier);
    EXPECT_EQ(squad->transform().position(), glm::vec3(1.f, 2.f, 3.f));
    const auto bodies = squad->GetAllUnits();
    // The template has four bodies but one is switched off. Only the three active ones are
    // collected, and each gets 3 as the number its damage is divided by.
    ASSERT_EQ(bodies.size(), 3u);
    for (const UnitController* body : bodies) {
        EXPECT_EQ(body->DividingDamageUnits(), 3);
        EXPECT_EQ(body->Type(), UnitType::Soldier);
    }
    squad->SetActiveGradesCanvas(false);
    EXPECT_FALSE(squad->object().findChild("Stars")->activeSelf());
}

TEST_F(CatalogueTest, FactoryRefusesWhatTheCatalogueLacks) {
    // Only the first entry, Soldier, is left. The helicopter then fails on its type and soldier
    // grade 9 on its grade, since the grades end at 5.
    catalogue->Units.resize(1);
    EXPECT_EQ(factory->CreateUnit(UnitType::Helicopter, 0), nullptr);
    EXPECT_EQ(factory->CreateUnit(UnitType::Soldier, 9), nullptr);
}

}  // namespace
}  // namespace game::testing
