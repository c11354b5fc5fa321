/*
 * Exposes the group's settings by name and does no fading or gating itself: Canvas::traverse()
 * reads the values of enabled groups and combines them down the tree.
 */
#include "engine/ui/canvas_group.h"

namespace engine {

ENGINE_REGISTER(CanvasGroup)

void CanvasGroup::describe(Fields<CanvasGroup>& f) {
    f.base<Component>();
    f.add("alpha", &CanvasGroup::alpha, "alpha multiplied into every element of the subtree");
    f.add("interactable", &CanvasGroup::interactable, "whether buttons in the subtree accept touches");
    f.add("blocksTouches", &CanvasGroup::blocksTouches, "whether touch targets in the subtree can be hit");
    f.add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
          "start afresh instead of combining with groups above");
}

}  // namespace engine
