#pragma once
#include "game/core/i_system.h"

namespace game {

// The one place that stops and restarts game time. One stored value, not a
// stack: pauses do not nest.
class TimeScaleSystem : public ISystem {
public:
    // Remembers the current time scale, then stops time.
    void Pause();
    // Restores the remembered time scale (0 before any Pause).
    void Play();
    // Sets what the next Play() restores, leaving the current scale alone.
    void SetPreviousTimeScaleManually(float target);

private:
    float _previousTimeScale = 0.f;
};

}  // namespace game
