/*
 * Turns one pointer reading per frame into button presses and clicks. beginFrame lays the canvases
 * out at that reading's screen size before any hit test, then follows the held button from press
 * to release; a click needs the touch to go down and come up over the same button.
 */
#include "engine/ui/ui_input.h"

#include "engine/platform/input/input.h"

namespace engine {

PointerState UiInput::read() const {
    if (source_) return source_();
    PointerState state;
    if (const Input* input = Engine::current().module<Input>()) {
        state.pressed = input->pointerPressed();
        state.released = input->pointerReleased();
        state.held = input->pointerHeld();
        state.position = input->pointerPosition();
        state.touchCount = input->touchCount();
        state.screenSize = input->screenSize();
    }
    return state;
}

Button* UiInput::interactableButtonAt(glm::vec2 screenPoint) const {
    const UiHit hit = raycast(screenPoint);
    Button* button = UiRaycaster::buttonFor(hit);
    if (!button || !hit.interactable || !button->interactable || !button->isActiveAndEnabled()) return nullptr;
    return button;
}

void UiInput::beginFrame() {
    pointer_ = read();
    for (const Canvas* canvas : UiRaycaster::canvasesInDrawOrder()) canvas->layout(pointer_.screenSize);
    if (pointer_.pressed) {
        // A new press can come while a button is still held; the old one must lose its pressed
        // look here, as nothing refers to it afterwards.
        if (Button* old = held_.get()) old->pressed_ = false;
        held_ = interactableButtonAt(pointer_.position);
    }
    Button* held = held_.get();
    if (!held) return;
    // The pressed look follows the touch: it shows only while over the button.
    Button* under = interactableButtonAt(pointer_.position);
    // A touch that is neither held nor released lets go of the button without a click.
    if (pointer_.released || !pointer_.held) {
        held->pressed_ = false;
        held_ = nullptr;
        if (pointer_.released && under == held) held->clicked.raise();
        return;
    }
    held->pressed_ = under == held;
}

}  // namespace engine
