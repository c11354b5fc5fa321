/*
 * Renders catalogue templates to pictures through one offscreen view, reused from bake to bake,
 * and registers each with the target renderer under the name built from its type and grade.
 */
#include "game/ui/unit_icon_baker.h"

namespace game {

std::string UnitIconName(UnitType type, int grade) {
    return "unit_" + UnitTypeName(type) + "_" + std::to_string(grade);
}

UnitIconBaker::UnitIconBaker(engine::UiRenderer& target) : _target(target), _view(ICON_SIZE, ICON_SIZE) {}

bool UnitIconBaker::Bake(const UnitsContainer& catalogue, UnitType type, int grade) {
    const engine::Prefab* prefab = catalogue.GetUnitByTypeAndGrade(type, grade);
    if (!prefab) return false;
    const engine::FrameImage picture = _view.render(prefab->root());
    _target.addSprite(UnitIconName(type, grade), picture.width, picture.height, picture.rgba);
    return true;
}

int UnitIconBaker::BakeAll(const UnitsContainer& catalogue) {
    int made = 0;
    // A grade whose Bake returns false adds nothing to the count and the walk goes on, so the
    // result can be smaller than the number of grades listed.
    for (const UnitsContainer::UnitData& unit : catalogue.Units)
        for (int grade = 0; grade < static_cast<int>(unit.Grades.size()); ++grade)
            if (Bake(catalogue, unit.Type, grade)) ++made;
    return made;
}

}  // namespace game
