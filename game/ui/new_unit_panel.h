#pragma once
// The full screen that announces a squad look obtained for the first time:
// the big picture pops in, then the close button; the row below lights the
// icons of every third grade up to the grade reached. Closing returns to the
// merge panel without its entrance animation.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ui_panel.h"
#include "game/ui/unit_icon_in_new_unit_panel.h"

namespace game {

class NewUnitPanel : public UIPanel {
    ENGINE_REFLECTED(NewUnitPanel)
public:
    static constexpr int GRADES_PER_SLOT = 3;
    static constexpr float PICTURE_GROW_DURATION = 1.f;
    static constexpr float CLOSE_BUTTON_SCALE = 0.7f;
    static constexpr float CLOSE_BUTTON_DURATION = 0.3f;

    static void describe(engine::Fields<NewUnitPanel>& f);

    using UIPanel::Enable;
    // Takes a NewUnitData.
    void Enable(const std::any& payload) override;

protected:
    void LocalInit() override;

private:
    void ClosePanel();

    std::vector<engine::Handle<UnitIconInNewUnitPanel>> _unitsPanels;
    engine::Handle<engine::Image> _mainUnitImage;
    engine::Handle<engine::Text> _unitName;
    engine::Handle<engine::Button> _closeButton;
    engine::TweenHandle _entrance;
};

}  // namespace game
