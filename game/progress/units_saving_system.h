#pragma once
// The saved board and the register of obtained units, kept as compact JSON
// under "CELLS_CONFIGURATION_DATA" and "BOUGHT_UNITS_REGIT". Both are read
// once, at creation; from then on the copies here are the truth and every
// change is written through at once.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/core/i_system.h"
#include "game/types/new_unit_data.h"

namespace game {

class UnitsSavingSystem : public ISystem {
public:
    struct SavingList {
        std::vector<NewUnitData> Datas;
    };

    struct CellData {
        CellData() = default;
        CellData(bool isOpen, bool isHaveUnit, UnitType type, int unitGrade, int cellID)
            : IsOpen(isOpen), IsHaveUnit(isHaveUnit), Type(type), UnitGrade(unitGrade), CellID(cellID) {}

        bool IsOpen = false;
        bool IsHaveUnit = false;
        UnitType Type = UnitType::Soldier;  // Soldier when the cell is empty
        int UnitGrade = -1;                 // -1 when the cell is empty
        int CellID = -1;                    // index in the board's cell array

        friend bool operator==(const CellData&, const CellData&) = default;
    };

    struct CellsConfigurationData {
        std::optional<std::vector<CellData>> Datas;  // absent: no board was ever saved
    };

    // What one cell of the board holds, given in the board's cell order.
    struct CellContent {
        bool IsLocked = true;
        std::optional<NewUnitData> Unit;
    };

    // Whether the unit catalogue has this type and grade.
    using UnitLookup = std::function<bool(UnitType type, int grade)>;

    explicit UnitsSavingSystem(UnitLookup unitsContainer);

    // The board as saved; nothing when no board was ever saved.
    const std::optional<std::vector<CellData>>& GetCellsConfigurationData() const { return _cellsConfiguration.Datas; }
    // The saved board reduced to what a field of `cellCount` cells can
    // rebuild: records beyond the field or repeating a cell are skipped, a
    // unit the catalogue lacks leaves its cell open and empty; each with a
    // warning. Nothing when no board was ever saved.
    std::optional<std::vector<CellData>> GetValidCellsConfigurationData(int cellCount) const;
    void SaveCellsConfigurationData(std::span<const CellContent> cells);

    // False, changing nothing, when the register already has this pair.
    bool TryAddNewUnitToRegit(UnitType type, int grade);
    // A uniformly chosen register entry the catalogue has.
    NewUnitData GetRandomUnitData() const;
    const std::vector<NewUnitData>& GetRegit() const { return _unitsRegit.Datas; }

    // The texts written to the store.
    static std::string ToJson(const SavingList& list);
    static std::string ToJson(const CellsConfigurationData& board);

private:
    SavingList _unitsRegit;
    CellsConfigurationData _cellsConfiguration;
    UnitLookup _unitsContainer;
};

}  // namespace game
