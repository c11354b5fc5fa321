#pragma once
// A two-state switch shown by an image: Toggle flips it, raises the event
// of the new state and shows its picture. A plain object owned by its panel.
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace game {

class TogglePanel {
public:
    // Starts at `startValue` with its picture shown, raising nothing.
    TogglePanel(engine::Image* toggleImage, std::string onSprite, std::string offSprite,
                std::function<void()> onCallback, std::function<void()> offCallback, bool startValue);

    void Toggle();
    bool IsActive() const { return _isActive; }

    engine::Event<> OnToggledTrue;
    engine::Event<> OnToggledFalse;

private:
    void ShowState();

    engine::Handle<engine::Image> _toggleImage;
    std::string _onSprite;
    std::string _offSprite;
    bool _isActive = false;
};

}  // namespace game
