/*
 * Fades a full-screen image in or out over several frames and then runs a callback.
 * SetActiveCurtain keeps at most one fade running by stopping the previous routine before starting
 * the next. Both routines take their progress per frame from FadeStep and end by writing the exact
 * final alpha.
 */
#include "game/ui/curtain.h"

#include <limits>

#include "engine/core/engine.h"
#include "game/ui/extensions.h"

namespace game {

ENGINE_REGISTER(Curtain)

void Curtain::describe(engine::Fields<Curtain>& f) {
    f.base<engine::Component>();
    f.add("_curtain", &Curtain::_curtain, "the full-screen image whose alpha is faded");
    f.add("_activationDuration", &Curtain::_activationDuration, "seconds of game time for a full fade");
}

void Curtain::SetActiveCurtain(bool value, std::function<void()> callback) {
    if (_eventRoutine.isRunning()) stopRoutine(_eventRoutine);
    // The routines take the callback by value, so it lives in the coroutine across the waits,
    // after this call has returned.
    _eventRoutine =
        startRoutine(value ? ActivationRoutine(std::move(callback)) : DeactivationRoutine(std::move(callback)));
}

void Curtain::SetActiveCurtainInstantly(bool value) {
    // A fade in progress overwrites this alpha on its next frame.
    if (engine::Image* image = _curtain.get()) Extensions::SetTransparency(*image, value ? 1.f : 0.f);
}

float Curtain::FadeStep() const {
    // A duration of zero or less would divide by zero: such a fade passes its end in one step.
    if (_activationDuration <= 0.f) return std::numeric_limits<float>::infinity();
    // With a duration of 0.5 and a frame of 0.125 s the step is 0.25; closing then takes five
    // passes, t running from 0.25 to 1.25.
    return engine::engineTime().deltaTime() / _activationDuration;
}

engine::Routine Curtain::ActivationRoutine(std::function<void()> callback) {
    if (engine::Image* image = _curtain.get()) image->touchTarget = true;
    float t = 0.f;
    // Testing after the wait guarantees at least one frame, even when an infinite step finishes
    // the fade at once.
    do {
        t += FadeStep();
        if (engine::Image* image = _curtain.get()) Extensions::SetTransparency(*image, t);
        co_await engine::wait::nextFrame();
    } while (t <= 1.f);
    // The loop leaves t beyond 1, so the alpha is settled here before the callback runs.
    if (engine::Image* image = _curtain.get()) Extensions::SetTransparency(*image, 1.f);
    // Calling an empty std::function would throw, so a fade without a callback needs this check.
    if (callback) callback();
}

engine::Routine Curtain::DeactivationRoutine(std::function<void()> callback) {
    if (engine::Image* image = _curtain.get()) image->touchTarget = false;
    float t = 1.f;
    // Mirrors the closing fade: t falls from 1 and the loop ends once it is below 0.
    do {
        t -= FadeStep();
        if (engine::Image* image = _curtain.get()) Extensions::SetTransparency(*image, t);
        co_await engine::wait::nextFrame();
    } while (t >= 0.f);
    if (engine::Image* image = _curtain.get()) Extensions::SetTransparency(*image, 0.f);
    if (callback) callback();
}

}  // namespace game
