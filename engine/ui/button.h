#pragma once
// A clickable element. A touch that goes down and comes up on it clicks it;
// while held it shows the pressed look, and while not interactable (itself
// or through a canvas group) the disabled look. The looks tint the graphics
// on the button's own object and scale the object about its pivot.
#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

class Button : public Component {
    ENGINE_REFLECTED(Button)
public:
    bool interactable = true;
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color pressedColor{0.82f, 0.82f, 0.82f, 1.f};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.75f};
    float pressedScale = 0.94f;

    Event<> clicked;

    static void describe(Fields<Button>& f);

    bool pressed() const { return pressed_; }
    // The tint multiplied into the object's graphics; `groupInteractable`
    // says whether the canvas groups above let touches through.
    Color tint(bool groupInteractable) const;
    float visualScale() const { return pressed_ ? pressedScale : 1.f; }

private:
    friend class UiInput;
    bool pressed_ = false;
};

}  // namespace engine
