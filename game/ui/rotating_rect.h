#pragma once
// Turns an interface element about its pivot at a steady rate (the rays
// behind the new-unit picture). Real time, so it keeps turning while the
// game is paused.
#include "engine/core/object.h"

namespace game {

class RotatingRect : public engine::Component {
    ENGINE_REFLECTED(RotatingRect)
public:
    static void describe(engine::Fields<RotatingRect>& f);

protected:
    void update() override;

private:
    float _degreesPerSecond = -20.f;
};

}  // namespace game
