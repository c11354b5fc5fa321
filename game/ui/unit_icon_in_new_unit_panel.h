#pragma once
// One slot of the new-unit panel's grade row: a grade's icon on a background
// that says whether the player has reached that grade.
#include <string>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace game {

class UnitIconInNewUnitPanel : public engine::Component {
    ENGINE_REFLECTED(UnitIconInNewUnitPanel)
public:
    static void describe(engine::Fields<UnitIconInNewUnitPanel>& f);

    // The icon gets `sprite` (tinted with `tint`) and is shown exactly when
    // `active`; the background shows the reached or the unreached picture.
    void SetIcon(const std::string& sprite, bool active, engine::Color tint = engine::Color{1.f, 1.f, 1.f, 1.f});

private:
    engine::Handle<engine::Image> _iconBG;
    engine::Handle<engine::Image> _icon;
    std::string _backgroundActiveSprite;
    std::string _backgroundNonActiveSprite;
};

}  // namespace game
