#pragma once
// Tweens of interface layout. The canvas lays elements out from their
// RectTransform, not from the 3D Transform the engine's pose tweens move, so
// these drive the rect's own position and scale. The start value is applied
// at once (so a delayed tween holds it during the delay); the tween holds the
// rect by handle and ends with its object.
#include <glm/vec2.hpp>

#include "engine/core/tween.h"
#include "engine/ui/rect_transform.h"

namespace game {

engine::TweenHandle TweenRectPosition(engine::RectTransform& rect, glm::vec2 from, glm::vec2 to, float duration);
engine::TweenHandle TweenRectScale(engine::RectTransform& rect, glm::vec2 from, glm::vec2 to, float duration);

}  // namespace game
