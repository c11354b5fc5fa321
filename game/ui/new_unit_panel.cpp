/*
 * Announces a unit from a NewUnitData payload: the large picture and name are filled in, the
 * picture pops in, and its completion starts the close button's own growth. The grade row is then
 * filled with icons of the same type. Closing goes back through the interface root to the merge
 * panel.
 */
#include "game/ui/new_unit_panel.h"

#include "engine/ui/rect_transform.h"
#include "game/types/new_unit_data.h"
#include "game/types/payload_data.h"
#include "game/types/units_container.h"
#include "game/ui/rect_tweens.h"
#include "game/ui/ui_root.h"
#include "game/ui/unit_picture.h"

namespace game {

ENGINE_REGISTER(NewUnitPanel)

void NewUnitPanel::describe(engine::Fields<NewUnitPanel>& f) {
    f.base<UIPanel>();
    f.add("_unitsPanels", &NewUnitPanel::_unitsPanels, "the grade row; slot i shows grade 3 x i");
    f.add("_mainUnitImage", &NewUnitPanel::_mainUnitImage, "the large picture of the new look");
    f.add("_unitName", &NewUnitPanel::_unitName, "the name of the type and grade");
    f.add("_closeButton", &NewUnitPanel::_closeButton, "returns to the merge panel");
}

void NewUnitPanel::LocalInit() {
    if (engine::Button* close = _closeButton.get()) {
        engine::Handle<NewUnitPanel> self(this);
        close->clicked.subscribe([self] {
            if (NewUnitPanel* panel = self.get()) panel->ClosePanel();
        });
    }
}

// The catalogue must have been set before this runs, as every picture and the name come from it;
// the check stops a missing one before it is used. Empty picture, name or slot handles are
// skipped.
void NewUnitPanel::Enable(const std::any& payload) {
    UIPanel::Enable(payload);
    const NewUnitData& unit = PayloadAs<NewUnitData>(payload, "NewUnitPanel");
    const UnitsContainer* catalogue = _unitsContainer.get();
    GAME_CHECK(catalogue, "NewUnitPanel enabled before Init gave it the unit catalogue");

    if (engine::Image* picture = _mainUnitImage.get()) {
        const UnitPicture look = ResolveUnitPicture(*catalogue, UnitPictureUse::Big, unit.Type, unit.Grade);
        picture->sprite = look.Sprite;
        picture->color = look.Tint;
    }
    if (engine::Text* name = _unitName.get()) name->text = catalogue->GetUnitName(unit.Type, unit.Grade);

    // A second announcement restarts the pop-in; the close button keeps the
    // scale the first one gave it.
    _entrance.kill();
    if (auto* pictureRect = _mainUnitImage ? _mainUnitImage->object().getComponent<engine::RectTransform>() : nullptr) {
        // The completion handler holds the button by handle because it runs later, when the button
        // may no longer exist.
        engine::Handle<engine::Button> close = _closeButton;
        _entrance = TweenRectScale(*pictureRect, glm::vec2(0.f), glm::vec2(1.f), PICTURE_GROW_DURATION)
                        .ease(engine::Ease::BackOut)
                        .onComplete([close] {
                            engine::Button* button = close.get();
                            auto* rect = button ? button->object().getComponent<engine::RectTransform>() : nullptr;
                            if (!rect) return;
                            // Grows from whatever scale the button has at that moment, so a button
                            // already at full size stays there on a repeat.
                            TweenRectScale(*rect, rect->scale, glm::vec2(CLOSE_BUTTON_SCALE), CLOSE_BUTTON_DURATION)
                                .ease(engine::Ease::BounceOut);
                        });
    }

    for (std::size_t i = 0; i < _unitsPanels.size(); ++i) {
        UnitIconInNewUnitPanel* slot = _unitsPanels[i].get();
        if (!slot) continue;
        // Slots step by three grades. For a unit of grade 7, slots 0 to 2 (grades 0, 3 and 6) pass
        // true to SetIcon, and slot 3 (grade 9) passes false.
        const int grade = GRADES_PER_SLOT * static_cast<int>(i);
        const UnitPicture icon = ResolveUnitPicture(*catalogue, UnitPictureUse::Cropped, unit.Type, grade);
        slot->SetIcon(icon.Sprite, unit.Grade >= grade, icon.Tint);
    }
}

void NewUnitPanel::ClosePanel() {
    // The merge panel's payload form of Enable unpacks a PayloadData, so the type passed here has
    // to match.
    if (UIRoot* root = Root()) root->EnablePanel(UIPanelType::MergeState, PayloadData(false));
}

}  // namespace game
