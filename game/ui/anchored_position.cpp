/*
 * Takes a screen point back into the parent's local space and measures it from the parent's
 * lower-left corner.
 */
#include "game/ui/anchored_position.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace game {

glm::vec2 AnchoredPositionFor(const engine::RectTransform& parent, glm::vec2 screenPoint) {
    // The third component of 1 makes the matrix's translation apply.
    const glm::vec2 local(glm::inverse(parent.localToScreen()) * glm::vec3(screenPoint, 1.f));
    // With rect().min at (-50, -20), the local point (0, 0) becomes (50, 20).
    return local - parent.rect().min;
}

}  // namespace game
