#pragma once
// Placing an interface element over a point of the screen.
#include <glm/vec2.hpp>

#include "engine/ui/rect_transform.h"

namespace game {

// Where a child of `parent` anchored at the parent's lower-left corner must
// be placed for its pivot to sit on this screen point, from the parent's
// last layout.
glm::vec2 AnchoredPositionFor(const engine::RectTransform& parent, glm::vec2 screenPoint);

}  // namespace game
