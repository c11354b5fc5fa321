/*
 * Keeps the saved board and the unit register in memory and converts them to and from JSON. The
 * constructor loads both texts through LoadSaved; later changes replace or extend the copy in
 * memory and write its whole text again. Parsing checks only the shape of the JSON and the range
 * of its numbers. Whether a unit or a cell makes sense is judged on use, against the catalogue and
 * the field size, by GetValidCellsConfigurationData and GetRandomUnitData.
 */
#include "game/progress/units_saving_system.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <iostream>
#include <limits>
#include <set>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"

namespace game {

namespace {

using ordered_json = nlohmann::ordered_json;

// Valid JSON that is not shaped like a saved record.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads an optional field into `target`; a field of the wrong kind throws,
// which makes the whole text unreadable.
void ReadField(const nlohmann::json& object, const char* name, bool& target) {
    // An absent field leaves the caller's default in place; get<bool> throws nlohmann's type error
    // for any other kind, including the numbers 0 and 1.
    if (const auto found = object.find(name); found != object.end()) target = found->get<bool>();
}

void ReadField(const nlohmann::json& object, const char* name, int& target) {
    const auto found = object.find(name);
    if (found == object.end()) return;
    // Only whole numbers in range: a fraction or a huge number is not ours.
    if (!found->is_number_integer()) throw ShapeError(std::string("\"") + name + "\" is not a whole number");
    // The parser stores non-negative whole numbers as unsigned, so these are compared unsigned:
    // 3000000000 is refused, and a value too big for a signed 64-bit integer cannot wrap into
    // range. Negative numbers take the signed branch.
    const bool inRange =
        found->is_number_unsigned()
            ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : found->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  found->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!inRange) throw ShapeError(std::string("\"") + name + "\" is out of range");
    target = static_cast<int>(found->get<std::int64_t>());
}

void ReadType(const nlohmann::json& object, const char* name, UnitType& target) {
    // Starting from the current type keeps the default when the field is absent. The number is not
    // compared with the known types here; code that uses the records does that with
    // IsKnownUnitType.
    int number = static_cast<int>(target);
    ReadField(object, name, number);
    target = static_cast<UnitType>(number);
}

// The records of the "Datas" list; nothing when the list is absent.
const nlohmann::json* FindList(const nlohmann::json& root) {
    if (!root.is_object()) throw ShapeError("the text is not a JSON object");
    const auto found = root.find("Datas");
    // ToJson writes null for a board without a list, so null must read back as absent, not as a
    // wrong shape.
    if (found == root.end() || found->is_null()) return nullptr;
    if (!found->is_array()) throw ShapeError("\"Datas\" is not a list");
    for (const auto& entry : *found)
        if (!entry.is_object()) throw ShapeError("a record of \"Datas\" is not an object");
    // The pointer leads into `root`, so the caller has to keep the parsed document alive while it
    // walks the list.
    return &*found;
}

UnitsSavingSystem::SavingList ParseSavingList(const std::string& text) {
    UnitsSavingSystem::SavingList list;
    // Held in a named local because FindList returns a pointer into it. An absent list simply
    // gives an empty register.
    const nlohmann::json root = nlohmann::json::parse(text);
    if (const nlohmann::json* datas = FindList(root))
        for (const auto& entry : *datas) {
            NewUnitData data;
            ReadType(entry, "Type", data.Type);
            ReadField(entry, "Grade", data.Grade);
            list.Datas.push_back(data);
        }
    return list;
}

UnitsSavingSystem::CellsConfigurationData ParseBoard(const std::string& text) {
    UnitsSavingSystem::CellsConfigurationData board;
    const nlohmann::json root = nlohmann::json::parse(text);
    if (const nlohmann::json* datas = FindList(root)) {
        // Made before the loop so that an empty list stays distinct from none: {"Datas":[]} gives
        // a board with no records, {"Datas":null} gives no board.
        board.Datas.emplace();
        for (const auto& entry : *datas) {
            UnitsSavingSystem::CellData cell;
            ReadField(entry, "IsOpen", cell.IsOpen);
            ReadField(entry, "IsHaveUnit", cell.IsHaveUnit);
            ReadType(entry, "Type", cell.Type);
            ReadField(entry, "UnitGrade", cell.UnitGrade);
            ReadField(entry, "CellID", cell.CellID);
            board.Datas->push_back(cell);
        }
    }
    return board;
}

// Reads and parses one saved text. An unreadable text is kept under
// "<key>.corrupt" and reads as empty, so play goes on from a fresh start.
template <class T, class Parse>
std::optional<T> LoadSaved(const std::string& key, Parse parse) {
    const std::string text = engine::prefs().getString(key);
    // An empty text counts as nothing saved, so it causes neither a warning nor a backup.
    if (text.empty()) return std::nullopt;
    try {
        // The value is complete before it is returned. A throw at a late record therefore discards
        // the earlier ones too, and the constructor's member keeps its default instead of being
        // half filled.
        return parse(text);
    } catch (const std::exception& e) {
        // nlohmann's parse and type errors, and ShapeError.
        const std::optional<std::string> backup = engine::prefs().keepCorruptCopy(key);
        std::cerr << "warning: " << engine::prefs().file().string() << ": the text under \"" << key
                  << "\" cannot be read (" << e.what() << "); "
                  << (backup ? "it is kept under \"" + *backup + "\"" : std::string("no copy could be kept"))
                  << " and play continues as if nothing was saved\n";
        return std::nullopt;
    }
}

}  // namespace

// The two texts are loaded independently, so an unreadable board does not cost the player the
// register, nor the other way round. The catalogue lookup is only stored here and is not called
// during loading.
UnitsSavingSystem::UnitsSavingSystem(UnitLookup unitsContainer) : _unitsContainer(std::move(unitsContainer)) {
    if (auto regit = LoadSaved<SavingList>(PrefsContainer::BOUGHT_UNITS_REGIT, ParseSavingList))
        _unitsRegit = std::move(*regit);
    if (auto board = LoadSaved<CellsConfigurationData>(PrefsContainer::CELLS_CONFIGURATION_DATA, ParseBoard))
        _cellsConfiguration = std::move(*board);
}

std::optional<std::vector<UnitsSavingSystem::CellData>> UnitsSavingSystem::GetValidCellsConfigurationData(
    int cellCount) const {
    // No saved board is passed on as nothing, while a board whose records are all skipped gives an
    // empty list. Callers can tell the two apart.
    if (!_cellsConfiguration.Datas) return std::nullopt;
    std::vector<CellData> valid;
    std::set<int> seen;
    const auto& datas = *_cellsConfiguration.Datas;
    engine::WarningSummary warnings(engine::prefs().file().string() + ": \"" +
                                    PrefsContainer::CELLS_CONFIGURATION_DATA + "\"");
    auto warn = [&warnings](std::string_view kind, std::size_t record, const std::string& what) {
        warnings.add(kind, "record " + std::to_string(record) + ": " + what);
    };
    for (std::size_t i = 0; i < datas.size(); ++i) {
        CellData cell = datas[i];
        if (cell.CellID < 0 || cell.CellID >= cellCount) {
            warn("cell outside the field", i,
                 "cell " + std::to_string(cell.CellID) + " is not one of the field's " + std::to_string(cellCount) +
                     " cells; skipped");
            continue;
        }
        // The first record in range claims the cell, even if its unit is rejected below; a later
        // record for the same cell is skipped although its unit may be good.
        if (!seen.insert(cell.CellID).second) {
            warn("repeated cell", i,
                 "cell " + std::to_string(cell.CellID) + " appears again; the first record is kept");
            continue;
        }
        // The type is tested first, so the catalogue lookup is asked only about known types.
        // Records without a unit skip the test, whatever type and grade they carry.
        if (cell.IsHaveUnit &&
            !(IsKnownUnitType(static_cast<int>(cell.Type)) && _unitsContainer(cell.Type, cell.UnitGrade))) {
            warn("unit not in the catalogue", i,
                 "unit type " + std::to_string(static_cast<int>(cell.Type)) + " grade " +
                     std::to_string(cell.UnitGrade) + " is not in the unit catalogue; the cell is left empty");
            // The replacement is open even if the record said locked, and it has no unit, so the
            // locked-cell check below does not fire as well.
            cell = CellData(true, false, UnitType::Soldier, -1, cell.CellID);
        }
        if (cell.IsHaveUnit && !cell.IsOpen) {
            warn("unit on a locked cell", i,
                 "a unit stands on locked cell " + std::to_string(cell.CellID) + "; the cell is opened");
            cell.IsOpen = true;
        }
        // Records keep their saved order and cells without a record are not filled in. With three
        // cells and valid records for cells 2, 0, 2 and 5, the result holds cells 2 and 0, with
        // two warnings.
        valid.push_back(cell);
    }
    // The next save writes only what the field holds: the board as saved is
    // kept aside before it can be overwritten (the first save cleans it, so
    // this happens once).
    if (warnings.total() > 0)
        if (const auto backup = engine::prefs().keepCorruptCopy(PrefsContainer::CELLS_CONFIGURATION_DATA))
            warnings.add("copy kept", "the board as saved is kept under \"" + *backup + "\"");
    return valid;
}

// The position in `cells` becomes the CellID, so the span must cover the whole board in its cell
// order. An unlocked empty cell at index 1 is saved as open, without a unit, Soldier, grade -1,
// CellID 1.
void UnitsSavingSystem::SaveCellsConfigurationData(std::span<const CellContent> cells) {
    std::vector<CellData> datas;
    datas.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellContent& cell = cells[i];
        datas.emplace_back(!cell.IsLocked, cell.Unit.has_value(), cell.Unit ? cell.Unit->Type : UnitType::Soldier,
                           cell.Unit ? cell.Unit->Grade : -1, static_cast<int>(i));
    }
    // The copy in memory is replaced first and the text is made from it, so both hold the same
    // board. Elements obtained earlier through GetCellsConfigurationData must not be used after
    // this.
    _cellsConfiguration.Datas = std::move(datas);
    engine::prefs().setString(PrefsContainer::CELLS_CONFIGURATION_DATA, ToJson(_cellsConfiguration));
}

// The catalogue is not consulted here, so a pair it lacks can enter the register;
// GetRandomUnitData filters such pairs out. The store is written only when an entry was really
// added.
bool UnitsSavingSystem::TryAddNewUnitToRegit(UnitType type, int grade) {
    const NewUnitData entry(type, grade);
    for (const NewUnitData& held : _unitsRegit.Datas)
        if (held == entry) return false;
    _unitsRegit.Datas.push_back(entry);
    engine::prefs().setString(PrefsContainer::BOUGHT_UNITS_REGIT, ToJson(_unitsRegit));
    return true;
}

// Filters on every call and collects pointers into the register, which hold because nothing
// changes it before the chosen entry is copied out.
NewUnitData UnitsSavingSystem::GetRandomUnitData() const {
    // Entries the catalogue lacks stay in the register (nothing saved is
    // dropped) but are never handed out to be built.
    std::vector<const NewUnitData*> buildable;
    for (const NewUnitData& held : _unitsRegit.Datas)
        if (IsKnownUnitType(static_cast<int>(held.Type)) && _unitsContainer(held.Type, held.Grade))
            buildable.push_back(&held);
    if (buildable.empty()) {
        std::cerr << "warning: the register of obtained units (\"" << PrefsContainer::BOUGHT_UNITS_REGIT
                  << "\") has no unit the catalogue has; handing out a Soldier of grade 0\n";
        return NewUnitData();
    }
    // Relies on range leaving out its upper bound: with three buildable entries the index must be
    // 0, 1 or 2. The empty case has to be handled before this call.
    const int index = engine::engineRef().random().range(0, static_cast<int>(buildable.size()));
    return *buildable[static_cast<std::size_t>(index)];
}

// The ordered JSON type keeps the fields in the order written here, and dump without an indent
// adds no spaces or line breaks. An empty register becomes {"Datas":[]}. The field names must
// match those ParseSavingList reads.
std::string UnitsSavingSystem::ToJson(const SavingList& list) {
    ordered_json datas = ordered_json::array();
    for (const NewUnitData& data : list.Datas)
        datas.push_back(ordered_json{{"Type", static_cast<int>(data.Type)}, {"Grade", data.Grade}});
    return ordered_json{{"Datas", std::move(datas)}}.dump();
}

std::string UnitsSavingSystem::ToJson(const CellsConfigurationData& board) {
    // Stays null when no board is held, which FindList reads back as absent. An empty board
    // becomes an empty array instead, so the difference survives a save and a load.
    ordered_json datas = nullptr;
    if (board.Datas) {
        datas = ordered_json::array();
        for (const CellData& cell : *board.Datas)
            datas.push_back(ordered_json{{"IsOpen", cell.IsOpen},
                                         {"IsHaveUnit", cell.IsHaveUnit},
                                         {"Type", static_cast<int>(cell.Type)},
                                         {"UnitGrade", cell.UnitGrade},
                                         {"CellID", cell.CellID}});
    }
    return ordered_json{{"Datas", std::move(datas)}}.dump();
}

}  // namespace game
