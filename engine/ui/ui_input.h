#pragma once
// Feeds touches to the interface: presses, holds and clicks buttons, and
// answers whether the pointer is over an element.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_raycaster.h"

namespace engine {

// The pointer as the interface needs it for one frame.
struct PointerState {
    bool pressed = false;   // went down this frame
    bool released = false;  // came up this frame
    bool held = false;
    glm::vec2 position{0.f};  // pixels from the bottom-left
    int touchCount = 0;
    glm::ivec2 screenSize{0};
};

class UiInput final : public Module {
public:
    // Where the pointer comes from each frame. Without a source the engine's
    // Input module is read (add UiInput after it, so it reads this frame's state).
    void setSource(std::function<PointerState()> source) { source_ = std::move(source); }

    // Lays every canvas out for the current screen, then handles the pointer.
    void beginFrame() override;

    const PointerState& pointer() const { return pointer_; }
    // The topmost touch target under a point, at the latest screen size.
    UiHit raycast(glm::vec2 screenPoint) const { return UiRaycaster::raycast(screenPoint, pointer_.screenSize); }
    bool isOverUi(glm::vec2 screenPoint) const { return static_cast<bool>(raycast(screenPoint)); }
    // The button a press at `screenPoint` would click: the topmost touch
    // target's button, usable and let through by its canvas groups; null when
    // none would.
    Button* interactableButtonAt(glm::vec2 screenPoint) const;

private:
    PointerState read() const;

    std::function<PointerState()> source_;
    PointerState pointer_;
    Handle<Button> held_;  // the button the current touch went down on
};

}  // namespace engine
