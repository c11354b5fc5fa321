/*
 * Switches one slot between its reached and unreached look by writing to the two images its
 * handles point at.
 */
#include "game/ui/unit_icon_in_new_unit_panel.h"

namespace game {

ENGINE_REGISTER(UnitIconInNewUnitPanel)

void UnitIconInNewUnitPanel::describe(engine::Fields<UnitIconInNewUnitPanel>& f) {
    f.base<engine::Component>();
    f.add("_iconBG", &UnitIconInNewUnitPanel::_iconBG, "the slot's background");
    f.add("_icon", &UnitIconInNewUnitPanel::_icon, "the grade's icon");
    f.add("_backgroundActiveSprite", &UnitIconInNewUnitPanel::_backgroundActiveSprite,
          "background picture of a reached grade");
    f.add("_backgroundNonActiveSprite", &UnitIconInNewUnitPanel::_backgroundNonActiveSprite,
          "background picture of a grade not reached yet");
}

void UnitIconInNewUnitPanel::SetIcon(const std::string& sprite, bool active, engine::Color tint) {
    // The handles are tested separately, so a slot that lacks one image still updates the other.
    if (engine::Image* icon = _icon.get()) {
        // Sprite and tint are set even when the icon is about to be hidden, so it doesn't keep an
        // earlier grade's picture.
        icon->sprite = sprite;
        icon->color = tint;
        icon->object().setActive(active);
    }
    if (engine::Image* background = _iconBG.get())
        background->sprite = active ? _backgroundActiveSprite : _backgroundNonActiveSprite;
}

}  // namespace game
