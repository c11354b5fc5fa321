// Content rules of the unit catalogue: the board makes squads of every unit
// type (the first purchases of a game give one of each), so every type wants
// an entry (a catalogue of fewer types plays, buying nothing of the others),
// every entry at least one grade, and every grade a squad template whose root
// is a squad with at least one body.
#include <string>

#include "engine/core/prefab.h"
#include "engine/core/reflect.h"
#include "game/battle/active_under.h"
#include "game/battle/unit_controller.h"
#include "game/merge/unit_container.h"
#include "game/types/units_container.h"

namespace game {
namespace {

void UnitsCatalogueRules(const UnitsContainer& catalogue, engine::RuleReport& report) {
    for (const auto& [type, name] : enumNames(UnitType{})) {
        bool listed = false;
        for (const auto& unit : catalogue.Units) listed = listed || unit.Type == type;
        if (!listed) report.warn("Units", std::string("no entry for ") + name + "; squads of that type cannot be made");
    }
    for (std::size_t entry = 0; entry < catalogue.Units.size(); ++entry) {
        const UnitsContainer::UnitData& unit = catalogue.Units[entry];
        const std::string at = "Units/" + std::to_string(entry) + "/Grades";
        if (unit.Grades.empty())
            report.fail(at, UnitTypeName(unit.Type) + " has no grades; squads of that type cannot be made");
        for (std::size_t grade = 0; grade < unit.Grades.size(); ++grade) {
            const std::string gradeAt = at + "/" + std::to_string(grade) + "/UnitPrefab";
            const std::string which = UnitTypeName(unit.Type) + " grade " + std::to_string(grade);
            const engine::Prefab* prefab = unit.Grades[grade].UnitPrefab.get();
            if (!prefab) report.fail(gradeAt, which + " has no squad template; such a squad cannot be made");
            else if (!prefab->root().getComponent<UnitContainer>())
                report.fail(gradeAt, which + ": template \"" + prefab->path() +
                                         "\" has no UnitContainer on its root; it is no squad");
            else if (ActiveUnder<UnitController>(prefab->root()).empty())
                report.fail(gradeAt, which + ": template \"" + prefab->path() +
                                         "\" holds no active unit body; such a squad has no one to fight");
        }
    }
}

}  // namespace

ENGINE_REGISTER_RULES(UnitsContainer, UnitsCatalogueRules)

}  // namespace game
