#pragma once
// Base of everything the interface draws: a colour and whether the element
// is a touch target (hit by touches, and so blocking what lies beneath).
#include "engine/core/color.h"
#include "engine/core/object.h"

namespace engine {

class Graphic : public Component {
    ENGINE_REFLECTED(Graphic)
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    bool touchTarget = true;

    static void describe(Fields<Graphic>& f);
};

}  // namespace engine
