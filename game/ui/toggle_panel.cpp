/*
 * Holds one boolean that picks both the event to raise and the sprite to show; an image that is
 * gone only skips the drawing.
 */
#include "game/ui/toggle_panel.h"

namespace game {

TogglePanel::TogglePanel(engine::Image* toggleImage, std::string onSprite, std::string offSprite,
                         std::function<void()> onCallback, std::function<void()> offCallback, bool startValue)
    : _toggleImage(toggleImage),
      _onSprite(std::move(onSprite)),
      _offSprite(std::move(offSprite)),
      _isActive(startValue) {
    if (onCallback) OnToggledTrue.subscribe(std::move(onCallback));
    if (offCallback) OnToggledFalse.subscribe(std::move(offCallback));
    ShowState();
}

void TogglePanel::Toggle() {
    _isActive = !_isActive;
    // Handlers run after the flip but before the sprite changes, so IsActive already gives them
    // the new state.
    if (_isActive) OnToggledTrue.raise();
    else OnToggledFalse.raise();
    ShowState();
}

void TogglePanel::ShowState() {
    if (engine::Image* image = _toggleImage.get()) image->sprite = _isActive ? _onSprite : _offSprite;
}

}  // namespace game
