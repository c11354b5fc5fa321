/*
 * Adds the turn rate times the unscaled frame time to the rect's rotation on each update, and does
 * nothing without a RectTransform.
 */
#include "game/ui/rotating_rect.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace game {

ENGINE_REGISTER(RotatingRect)

void RotatingRect::describe(engine::Fields<RotatingRect>& f) {
    f.base<engine::Component>();
    f.add("_degreesPerSecond", &RotatingRect::_degreesPerSecond, "turn rate, counter-clockwise positive");
}

// At the default -20 a turn takes 18 s; fmod keeps the sign, so the angle falls towards -360 and
// wraps to 0.
void RotatingRect::update() {
    auto* rect = object().getComponent<engine::RectTransform>();
    if (!rect) return;
    // Kept within one turn so the angle never loses precision.
    rect->rotation = std::fmod(rect->rotation + _degreesPerSecond * engine::engineTime().unscaledDeltaTime(), 360.f);
}

}  // namespace game
