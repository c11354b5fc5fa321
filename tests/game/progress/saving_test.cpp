// The saved board, the register of obtained units and the preference keys.
#include <algorithm>
#include <set>
#include <vector>

#include "game/progress/prefs_container.h"
#include "game/progress/units_saving_system.h"
#include "progress_fixture.h"

namespace game {
namespace {

using Cell = UnitsSavingSystem::CellContent;
using CellData = UnitsSavingSystem::CellData;

// A catalogue with every type in grades 0..2.
bool ThreeGrades(UnitType, int grade) { return grade >= 0 && grade <= 2; }

using SavingTest = ProgressTest;

TEST_F(SavingTest, WritesTheExactCompactTexts) {
    UnitsSavingSystem saving(ThreeGrades);
    // The first member marks a locked cell, the inverse of IsOpen in the text; the place in the
    // array becomes CellID. A cell without a unit is written with Type 0 and grade -1.
    const Cell board[] = {{false, NewUnitData(UnitType::Soldier, 0)}, {false, std::nullopt}};
    saving.SaveCellsConfigurationData(board);
    EXPECT_EQ(store().getString(PrefsContainer::CELLS_CONFIGURATION_DATA),
              R"({"Datas":[{"IsOpen":true,"IsHaveUnit":true,"Type":0,"UnitGrade":0,"CellID":0},)"
              R"({"IsOpen":true,"IsHaveUnit":false,"Type":0,"UnitGrade":-1,"CellID":1}]})");

    EXPECT_TRUE(saving.TryAddNewUnitToRegit(UnitType::Sniper, 0));
    EXPECT_EQ(store().getString(PrefsContainer::BOUGHT_UNITS_REGIT), R"({"Datas":[{"Type":1,"Grade":0}]})");

    // The fourth cell is locked, so record 3 must say IsOpen false; a locked cell is written too,
    // not left out.
    const Cell withLocked[] = {
        {false, NewUnitData(UnitType::Tank, 2)}, {false, std::nullopt}, {false, std::nullopt}, {true, std::nullopt}};
    saving.SaveCellsConfigurationData(withLocked);
    const std::string text = store().getString(PrefsContainer::CELLS_CONFIGURATION_DATA);
    EXPECT_NE(text.find(R"({"IsOpen":false,"IsHaveUnit":false,"Type":0,"UnitGrade":-1,"CellID":3})"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"IsOpen":true,"IsHaveUnit":true,"Type":3,"UnitGrade":2,"CellID":0})"), std::string::npos)
        << text;
}

TEST_F(SavingTest, FreshStartHasNoBoardAndAnEmptyRegisterThenRestoresWhatWasSaved) {
    {
        UnitsSavingSystem fresh(ThreeGrades);
        EXPECT_FALSE(fresh.GetCellsConfigurationData().has_value());
        EXPECT_FALSE(fresh.GetValidCellsConfigurationData(4).has_value());
        EXPECT_TRUE(fresh.GetRegit().empty());
        const Cell board[] = {{true, std::nullopt}, {false, NewUnitData(UnitType::Artillery, 1)}};
        fresh.SaveCellsConfigurationData(board);
        // Artillery goes in before Soldier although its type number is higher: the register must
        // come back in the order of adding, not sorted.
        fresh.TryAddNewUnitToRegit(UnitType::Artillery, 1);
        fresh.TryAddNewUnitToRegit(UnitType::Soldier, 0);
    }
    UnitsSavingSystem restored(ThreeGrades);
    ASSERT_TRUE(restored.GetCellsConfigurationData().has_value());
    EXPECT_EQ(*restored.GetCellsConfigurationData(),
              (std::vector<CellData>{CellData(false, false, UnitType::Soldier, -1, 0),
                                     CellData(true, true, UnitType::Artillery, 1, 1)}));
    EXPECT_EQ(restored.GetRegit(),
              (std::vector<NewUnitData>{NewUnitData(UnitType::Artillery, 1), NewUnitData(UnitType::Soldier, 0)}));
}

TEST_F(SavingTest, FieldsMissingFromASavedTextKeepTheirDefaults) {
    // Only two fields are given: IsHaveUnit falls back to false, Type to Soldier and UnitGrade to
    // -1, and the unknown "Extra" is ignored.
    store().setString(PrefsContainer::CELLS_CONFIGURATION_DATA, R"({"Datas":[{"IsOpen":true,"CellID":2}],"Extra":1})");
    store().setString(PrefsContainer::BOUGHT_UNITS_REGIT, R"({"Datas":[{"Grade":2}]})");
    // The texts are read when the system is built, so they have to be in the store before this
    // line.
    UnitsSavingSystem saving(ThreeGrades);
    EXPECT_EQ(*saving.GetCellsConfigurationData(),
              (std::vector<CellData>{CellData(true, false, UnitType::Soldier, -1, 2)}));
    EXPECT_EQ(saving.GetRegit(), (std::vector<NewUnitData>{NewUnitData(UnitType::Soldier, 2)}));
}

TEST_F(SavingTest, AddingAnObtainedPairTwiceWritesOnlyOnce) {
    UnitsSavingSystem saving(ThreeGrades);
    EXPECT_TRUE(saving.TryAddNewUnitToRegit(UnitType::Tank, 2));
    // The sentinel would be overwritten by a second write. The register in memory is unaffected by
    // it, which is why the pair is still found and its size stays 1.
    store().setString(PrefsContainer::BOUGHT_UNITS_REGIT, "sentinel");
    EXPECT_FALSE(saving.TryAddNewUnitToRegit(UnitType::Tank, 2));
    EXPECT_EQ(store().getString(PrefsContainer::BOUGHT_UNITS_REGIT), "sentinel");
    EXPECT_EQ(saving.GetRegit().size(), 1u);
}

TEST_F(SavingTest, UnreadableTextsAreKeptUnderABackupKeyAndReadAsEmpty) {
    // A text cut short, an array at the top, Datas that is no list, a type given as a word, and
    // numbers no int can hold. The last has one bad field for each reader: CellID 1.5e99 for the
    // board, Grade 2.5 for the register.
    const std::string texts[] = {"{\"Datas\":[{\"IsOpen\":tru", "[1,2]", R"({"Datas":5})",
                                 R"({"Datas":[{"Type":"Tank","Grade":1}]})",
                                 R"({"Datas":[{"CellID":1.5e99,"Grade":2.5}]})"};
    for (const std::string& text : texts) {
        // The backups of the previous round are removed, so the checks below cannot pass on an old
        // copy.
        store().deleteKey("CELLS_CONFIGURATION_DATA.corrupt");
        store().deleteKey("BOUGHT_UNITS_REGIT.corrupt");
        store().setString(PrefsContainer::CELLS_CONFIGURATION_DATA, text);
        store().setString(PrefsContainer::BOUGHT_UNITS_REGIT, text);
        ::testing::internal::CaptureStderr();
        UnitsSavingSystem saving(ThreeGrades);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(saving.GetCellsConfigurationData().has_value()) << text;
        EXPECT_TRUE(saving.GetRegit().empty()) << text;
        EXPECT_EQ(store().getString("CELLS_CONFIGURATION_DATA.corrupt"), text);
        EXPECT_EQ(store().getString("BOUGHT_UNITS_REGIT.corrupt"), text);
        EXPECT_NE(warning.find("\"CELLS_CONFIGURATION_DATA.corrupt\""), std::string::npos) << warning;
        EXPECT_NE(warning.find("\"BOUGHT_UNITS_REGIT.corrupt\""), std::string::npos) << warning;
        EXPECT_NE(warning.find(store().file().string()), std::string::npos) << warning;
    }
    // The next save replaces the unreadable text; the backup stays.
    UnitsSavingSystem saving(ThreeGrades);
    const Cell board[] = {{false, std::nullopt}};
    saving.SaveCellsConfigurationData(board);
    EXPECT_EQ(UnitsSavingSystem(ThreeGrades).GetCellsConfigurationData()->size(), 1u);
    // texts[4] was the last text of the loop; saving a good board does not clear its backup.
    EXPECT_EQ(store().getString("CELLS_CONFIGURATION_DATA.corrupt"), texts[4]);
}

TEST_F(SavingTest, RebuildingSkipsRecordsTheFieldOrTheCatalogueCannotHold) {
    store().setString(PrefsContainer::CELLS_CONFIGURATION_DATA,
                      R"({"Datas":[)"
                      R"({"IsOpen":true,"IsHaveUnit":true,"Type":1,"UnitGrade":2,"CellID":0},)"        // kept
                      R"({"IsOpen":true,"IsHaveUnit":true,"Type":1,"UnitGrade":5,"CellID":1},)"        // unknown grade
                      R"({"IsOpen":true,"IsHaveUnit":true,"Type":9,"UnitGrade":0,"CellID":2},)"        // unknown type
                      R"({"IsOpen":true,"IsHaveUnit":false,"Type":0,"UnitGrade":-1,"CellID":4},)"      // beyond 4 cells
                      R"({"IsOpen":false,"IsHaveUnit":false,"Type":0,"UnitGrade":-1,"CellID":-1},)"    // negative
                      R"({"IsOpen":false,"IsHaveUnit":true,"Type":2,"UnitGrade":0,"CellID":3},)"       // unit on locked
                      R"({"IsOpen":false,"IsHaveUnit":false,"Type":0,"UnitGrade":-1,"CellID":0}]})");  // repeated
    // ThreeGrades looks only at the grade and would accept type 9 with grade 0, so the system
    // itself has to refuse unknown types.
    UnitsSavingSystem saving(ThreeGrades);
    ::testing::internal::CaptureStderr();
    const auto valid = saving.GetValidCellsConfigurationData(4);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(valid.has_value());
    // Losing a record's unit does not lose the cell: records 1 and 2 leave cells 1 and 2 open and
    // empty. In record 5 the unit wins over the lock, so cell 3 comes back open with its
    // Artillery. The later record for cell 0 loses to the first.
    EXPECT_EQ(*valid, (std::vector<CellData>{CellData(true, true, UnitType::Sniper, 2, 0),
                                             CellData(true, false, UnitType::Soldier, -1, 1),
                                             CellData(true, false, UnitType::Soldier, -1, 2),
                                             CellData(true, true, UnitType::Artillery, 0, 3)}));
    // Records are numbered from 0 in the warnings; each of the six that were changed or dropped is
    // named, the kept one is not.
    for (const char* record : {"record 1:", "record 2:", "record 3:", "record 4:", "record 5:", "record 6:"})
        EXPECT_NE(warnings.find(record), std::string::npos) << record << "\n" << warnings;
    EXPECT_EQ(warnings.find("record 0:"), std::string::npos) << warnings;
    // What was saved is not rewritten by looking at it, and it is kept aside
    // before the next save can replace it.
    EXPECT_EQ(saving.GetCellsConfigurationData()->size(), 7u);
    const std::string saved = store().getString(PrefsContainer::CELLS_CONFIGURATION_DATA);
    EXPECT_EQ(store().getString("CELLS_CONFIGURATION_DATA.corrupt"), saved);
    EXPECT_NE(warnings.find("\"CELLS_CONFIGURATION_DATA.corrupt\""), std::string::npos) << warnings;
}

TEST_F(SavingTest, ABoardOfManyUnusableRecordsIsSummedUpInAFewLines) {
    std::string text = R"({"Datas":[)";
    // Cells 0 to 119,999 on a field of 16: each record has the unknown type 9, and all but the
    // first 16 lie outside the field as well.
    for (int i = 0; i < 120000; ++i)
        text += std::string(i ? "," : "") + R"({"IsOpen":true,"IsHaveUnit":true,"Type":9,"UnitGrade":0,"CellID":)" +
                std::to_string(i) + "}";
    store().setString(PrefsContainer::CELLS_CONFIGURATION_DATA, text + "]}");
    UnitsSavingSystem saving(ThreeGrades);
    ::testing::internal::CaptureStderr();
    saving.GetValidCellsConfigurationData(16);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_LT(std::count(warnings.begin(), warnings.end(), '\n'), 12) << warnings;
    // 120,000 - 16 = 119,984 records lie outside the field; the count of 119,981 leaves three that
    // are reported singly. They are counted by their cell, not by their type, though both are bad.
    EXPECT_NE(warnings.find("119,981 more records like this (cell outside the field)"), std::string::npos) << warnings;
}

TEST_F(SavingTest, RandomUnitIsARegisterEntryTheCatalogueHas) {
    // Grade 7 fails the catalogue and type 8 is unknown, so only the first two entries may be
    // drawn.
    store().setString(
        PrefsContainer::BOUGHT_UNITS_REGIT,
        R"({"Datas":[{"Type":0,"Grade":0},{"Type":3,"Grade":1},{"Type":3,"Grade":7},{"Type":8,"Grade":0}]})");
    UnitsSavingSystem saving(ThreeGrades);
    std::set<std::pair<int, int>> drawn;
    for (int i = 0; i < 200; ++i) {
        const NewUnitData unit = saving.GetRandomUnitData();
        drawn.insert({static_cast<int>(unit.Type), unit.Grade});
    }
    EXPECT_EQ(drawn, (std::set<std::pair<int, int>>{{0, 0}, {3, 1}}));
    // Entries that cannot be drawn stay in the register: drawing passes over them without
    // deleting.
    EXPECT_EQ(saving.GetRegit().size(), 4u);
}

TEST_F(SavingTest, CompositeKeysAndSwitches) {
    // Type name and grade follow the prefix with no separator, while a tutorial's number stands
    // before its text.
    EXPECT_EQ(PrefsContainer::UnitShowedAsNewKey(UnitType::Sniper, 3), "IS_UNIT_SHOWED_AS_NEWSniper3");
    EXPECT_EQ(PrefsContainer::UnitShowedAsNewKey(UnitType::Helicopter, 12), "IS_UNIT_SHOWED_AS_NEWHelicopter12");
    EXPECT_EQ(PrefsContainer::TutorialPassedKey(0), "0IS_TUTORIAL_PASSED");

    EXPECT_FALSE(PrefsContainer::IsTutorialPassed(0));
    store().setInt("0IS_TUTORIAL_PASSED", 1);
    EXPECT_TRUE(PrefsContainer::IsTutorialPassed(0));
    // 2 does not count as passed although it is not zero; 1 does.
    store().setInt("0IS_TUTORIAL_PASSED", 2);
    EXPECT_FALSE(PrefsContainer::IsTutorialPassed(0));

    // A switch without a key counts as on; this is why switching off must store a 0 and not delete
    // the key.
    EXPECT_TRUE(PrefsContainer::IsSwitchOn(PrefsContainer::IS_USE_AUDIO));
    PrefsContainer::SetSwitch(PrefsContainer::IS_USE_AUDIO, false);
    EXPECT_EQ(store().getInt("IS_USE_AUDIO"), 0);
    EXPECT_TRUE(store().hasKey("IS_USE_AUDIO"));
    EXPECT_FALSE(PrefsContainer::IsSwitchOn(PrefsContainer::IS_USE_AUDIO));
    // A stored value other than 0 is not enough for on: 2 reads as off.
    store().setInt("IS_USE_AUDIO", 2);
    EXPECT_FALSE(PrefsContainer::IsSwitchOn(PrefsContainer::IS_USE_AUDIO));
    store().deleteKey("IS_USE_AUDIO");
    EXPECT_TRUE(PrefsContainer::IsSwitchOn(PrefsContainer::IS_USE_AUDIO));
}

}  // namespace
}  // namespace game
