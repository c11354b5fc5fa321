/*
 * Exposes the sun's settings by name and tracks enabled suns in a live list, which find() reads.
 * Enabling joins the list; disabling and destruction leave it.
 */
#include "engine/render/sunlight.h"

namespace engine {

ENGINE_REGISTER(Sunlight)

void Sunlight::describe(Fields<Sunlight>& f) {
    f.base<Component>();
    f.add("color", &Sunlight::color, "colour of direct sunlight");
    f.add("intensity", &Sunlight::intensity, "strength of direct sunlight");
    f.add("skyAmbient", &Sunlight::skyAmbient, "light from above on surfaces facing up");
    f.add("groundAmbient", &Sunlight::groundAmbient, "light bounced from below on surfaces facing down");
    f.add("shadowStrength", &Sunlight::shadowStrength, "how dark shadows are, 0..1");
    f.add("shadowDistance", &Sunlight::shadowDistance, "side of the shadowed area around the camera's view");
    f.add("fogColor", &Sunlight::fogColor, "colour far surfaces fade into");
    f.add("fogStart", &Sunlight::fogStart, "distance where fog begins");
    f.add("fogEnd", &Sunlight::fogEnd, "distance where fog is complete");
}

// The list holds plain pointers, so the destructor leaves it too and no destroyed sun stays
// findable.
Sunlight::~Sunlight() { detail::LiveList<Sunlight>::leave(liveSlot_); }
void Sunlight::onEnable() { detail::LiveList<Sunlight>::join(this, liveSlot_); }
void Sunlight::onDisable() { detail::LiveList<Sunlight>::leave(liveSlot_); }

// Look the sun up again when needed instead of keeping the pointer, since it may be disabled or
// destroyed later.
Sunlight* Sunlight::find() {
    const auto& suns = detail::LiveList<Sunlight>::items();
    return suns.empty() ? nullptr : suns.front();
}

}  // namespace engine
