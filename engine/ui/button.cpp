/*
 * Exposes the button's settings by name and picks the tint for its current state from its own
 * flag, the canvas groups' verdict and the pressed flag.
 */
#include "engine/ui/button.h"

namespace engine {

ENGINE_REGISTER(Button)

void Button::describe(Fields<Button>& f) {
    f.base<Component>();
    f.add("interactable", &Button::interactable, "whether touches click the button");
    f.add("normalColor", &Button::normalColor, "tint at rest");
    f.add("pressedColor", &Button::pressedColor, "tint while held");
    f.add("disabledColor", &Button::disabledColor, "tint while not interactable");
    f.add("pressedScale", &Button::pressedScale, "scale while held");
}

Color Button::tint(bool groupInteractable) const {
    // Tested first, so a button disabled while held shows the disabled colour.
    if (!interactable || !groupInteractable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

}  // namespace engine
