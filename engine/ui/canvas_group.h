#pragma once
// Fades and gates a whole subtree of the interface.
#include "engine/core/object.h"

namespace engine {

class CanvasGroup : public Component {
    ENGINE_REFLECTED(CanvasGroup)
public:
    float alpha = 1.f;          // multiplies the alpha of everything below
    bool interactable = true;   // false: buttons below ignore touches
    bool blocksTouches = true;  // false: touch targets below are not hit
    bool ignoreParentGroups = false;

    static void describe(Fields<CanvasGroup>& f);
};

}  // namespace engine
