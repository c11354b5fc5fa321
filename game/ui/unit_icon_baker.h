#pragma once
// Draws the squad templates of the unit catalogue offscreen and hands the
// pictures to the interface renderer under UnitIconName(type, grade), so
// Images can show them. Needs the GL context the 3D renderer uses (window
// mode); a headless run never makes one and keeps the stand-in pictures.
// The templates' prototype trees are drawn where they are: nothing enters a
// scene, nothing is instantiated.
#include <string>

#include "engine/render/offscreen_view.h"
#include "engine/ui/ui_renderer.h"
#include "game/types/units_container.h"

namespace game {

// "unit_Sniper_3": the sprite name of a baked squad picture.
std::string UnitIconName(UnitType type, int grade);

class UnitIconBaker {
public:
    static constexpr int ICON_SIZE = 256;  // pixels; the grade row scales the same picture down

    explicit UnitIconBaker(engine::UiRenderer& target);

    // Draws the template of `type` and `grade` and adds it to the target's
    // sprites; false, with nothing added, when the catalogue has no template.
    bool Bake(const UnitsContainer& catalogue, UnitType type, int grade);
    // Every type and grade of the catalogue; the number of pictures made.
    int BakeAll(const UnitsContainer& catalogue);

private:
    engine::UiRenderer& _target;
    engine::OffscreenView _view;
};

}  // namespace game
