/*
 * Stops and resumes game time through one remembered scale.
 */
#include "game/core/time_scale_system.h"

#include "engine/core/engine.h"

namespace game {

void TimeScaleSystem::Pause() {
    // A second Pause without a Play between them remembers 0, so Play then keeps time stopped.
    _previousTimeScale = engine::engineTime().timeScale();
    engine::engineTime().setTimeScale(0.f);
}

void TimeScaleSystem::Play() { engine::engineTime().setTimeScale(_previousTimeScale); }

void TimeScaleSystem::SetPreviousTimeScaleManually(float target) { _previousTimeScale = target; }

}  // namespace game
