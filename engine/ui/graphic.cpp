/*
 * Registers the base of drawn elements and exposes its colour and touch flag after Component's
 * fields.
 */
#include "engine/ui/graphic.h"

namespace engine {

ENGINE_REGISTER(Graphic)

void Graphic::describe(Fields<Graphic>& f) {
    f.base<Component>();
    f.add("color", &Graphic::color, "colour and alpha");
    f.add("touchTarget", &Graphic::touchTarget, "whether touches hit this element and stop at it");
}

}  // namespace engine
