// The saved board and the register of obtained units as the game reads them
// at start-up, whatever texts were saved. Input: the board's text, a zero
// byte, the register's text. Checks that the board a field of 16 cells is
// rebuilt from names each cell at most once, holds only units the catalogue
// has, and that saving it and reading it again gives the same board.
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"
#include "game/progress/units_saving_system.h"

namespace {

using game::UnitsSavingSystem;

constexpr int CELL_COUNT = 16;

// Four kinds of three grades each.
bool CatalogueHas(game::UnitType type, int grade) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) < 4 && grade >= 0 && grade < 3;
}

struct Store {
    std::filesystem::path dir;
    std::unique_ptr<SQLite::Database> raw;  // a second connection, as an outside tool

    ~Store() {
        raw.reset();
        engine::closePrefs();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Store& fuzzStore() {
    static Store s;
    if (!s.raw) {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        s.dir = base / ("ironmarch-fuzz-board-" + std::to_string(::getpid()));
        std::filesystem::remove_all(s.dir);
        engine::openPrefs(s.dir);
        s.raw = std::make_unique<SQLite::Database>(s.dir / "prefs.db", SQLite::OPEN_READWRITE);
    }
    return s;
}

void require(bool condition) {
    if (!condition) __builtin_trap();
}

void saveRaw(SQLite::Database& db, const std::string& key, const std::string& text) {
    SQLite::Statement insert(db, "INSERT INTO prefs (key, value) VALUES (?, ?)");
    insert.bind(1, key);
    insert.bind(2, text);
    insert.exec();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader reports every record it cannot use; the reports are not what is tested.
    std::cerr.rdbuf(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Store& s = fuzzStore();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    s.raw->exec("DELETE FROM prefs");
    saveRaw(*s.raw, game::PrefsContainer::CELLS_CONFIGURATION_DATA, input.substr(0, split));
    if (split != std::string::npos) saveRaw(*s.raw, game::PrefsContainer::BOUGHT_UNITS_REGIT, input.substr(split + 1));

    UnitsSavingSystem saving(CatalogueHas);
    const auto board = saving.GetValidCellsConfigurationData(CELL_COUNT);
    saving.TryAddNewUnitToRegit(game::UnitType::Soldier, 0);
    require(!engine::prefs().savingFailed());
    if (!board) return 0;

    std::vector<UnitsSavingSystem::CellContent> cells(CELL_COUNT);
    std::set<int> named;
    for (const UnitsSavingSystem::CellData& record : *board) {
        require(record.CellID >= 0 && record.CellID < CELL_COUNT);
        require(named.insert(record.CellID).second);
        require(!record.IsHaveUnit || (record.IsOpen && CatalogueHas(record.Type, record.UnitGrade)));
        auto& cell = cells[static_cast<std::size_t>(record.CellID)];
        cell.IsLocked = !record.IsOpen;
        if (record.IsHaveUnit) cell.Unit = game::NewUnitData(record.Type, record.UnitGrade);
    }
    saving.SaveCellsConfigurationData(cells);
    require(!engine::prefs().savingFailed());

    const auto again = UnitsSavingSystem(CatalogueHas).GetValidCellsConfigurationData(CELL_COUNT);
    require(again.has_value() && again->size() == cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const UnitsSavingSystem::CellData& record = (*again)[i];
        const auto& cell = cells[i];
        require(record.CellID == static_cast<int>(i) && record.IsOpen == !cell.IsLocked);
        require(record.IsHaveUnit == cell.Unit.has_value());
        if (cell.Unit) require(record.Type == cell.Unit->Type && record.UnitGrade == cell.Unit->Grade);
    }
    return 0;
}
