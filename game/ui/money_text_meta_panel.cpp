/*
 * Writes the total into the label and, on request, tweens the label's scale from an enlarged size
 * back to rest.
 */
#include "game/ui/money_text_meta_panel.h"

#include <string>

#include <glm/geometric.hpp>

#include "game/ui/rect_tweens.h"

namespace game {

ENGINE_REGISTER(MoneyTextMetaPanel)

void MoneyTextMetaPanel::describe(engine::Fields<MoneyTextMetaPanel>& f) {
    f.base<engine::Component>();
    f.add("_text", &MoneyTextMetaPanel::_text, "the label showing the total money");
    f.add("_endFlyingPoint", &MoneyTextMetaPanel::_endFlyingPoint,
          "where flying coins land; they are placed under its parent");
    f.add("_moneyImage", &MoneyTextMetaPanel::_moneyImage, "the coin picture copied for each flying coin");
}

void MoneyTextMetaPanel::SetText(int value, bool isAnimate) {
    engine::Text* text = _text.get();
    if (!text) return;
    auto* rect = text->object().getComponent<engine::RectTransform>();
    // A zero scale means the rest has not been read yet. It is read even without animation, before
    // a bump can alter it.
    if (rect && glm::dot(_defaultTextScale, _defaultTextScale) < 1e-10f) _defaultTextScale = rect->scale;
    text->text = std::to_string(value);
    if (!isAnimate || !rect) return;
    // A new bump replaces a running one; two would fight over the scale.
    _bump.kill();
    // Starts from the resting scale, not the current one, so rapid changes cannot build up: a rest
    // of 1 goes to 1.2 each time.
    _bump = TweenRectScale(*rect, _defaultTextScale * BUMP_SCALE, _defaultTextScale, BUMP_DURATION);
}

}  // namespace game
