// Content rules of the merge field: a board needs cells, in whole rows of at
// least one, each listed once (a cell's index is its identity in the saved
// board, so a cell listed twice would hold two saved squads). Which cells are
// open is left to the levels, which override the field's template.
#include <map>
#include <string>

#include "engine/core/reflect.h"
#include "game/merge/cell.h"
#include "game/merge/merger.h"

namespace game {
namespace {

void MergeFieldRules(const Merger& field, engine::RuleReport& report) {
    const std::vector<Cell*> cells = field.GetCellsArray();
    const int rowCount = field.RowCount();
    if (cells.empty()) report.fail("_cells", "the field has no cells; no squad can stand on it");
    if (rowCount < 1)
        report.fail("_rowCount", "_rowCount is " + std::to_string(rowCount) +
                                     ", must be at least 1: a field of rows without cells cannot be laid out");
    else if (cells.size() % static_cast<std::size_t>(rowCount) != 0)
        report.fail("_cells", std::to_string(cells.size()) + " cells are no whole number of rows of " +
                                  std::to_string(rowCount) + "; the last row is short");
    std::map<const Cell*, std::size_t> firstAt;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string at = "_cells/" + std::to_string(i);
        if (!cells[i]) {
            report.fail(at, "cell " + std::to_string(i) + " names no Cell");
            continue;
        }
        const auto [first, added] = firstAt.emplace(cells[i], i);
        if (!added)
            report.fail(at, "cell \"" + cells[i]->object().path() + "\" is listed again (first as cell " +
                                std::to_string(first->second) + "); a cell's index is its identity in the saved board");
    }
}

}  // namespace

ENGINE_REGISTER_RULES(Merger, MergeFieldRules)

}  // namespace game
