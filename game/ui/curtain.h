#pragma once
#include <functional>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace game {

// The full-screen image that hides scene changes. Its fades run as routines
// on this component, advance with game time and always start from their own
// end point; starting one stops the fade in progress without its callback.
class Curtain : public engine::Component {
    ENGINE_REFLECTED(Curtain)
public:
    static void describe(engine::Fields<Curtain>& f);

    // true: close (fade to opaque, blocking touches from the first frame);
    // false: open (stop blocking at once, fade to transparent). The callback
    // runs one frame after the fade has passed its end.
    void SetActiveCurtain(bool value, std::function<void()> callback);
    // Alpha 1 or 0 at once; leaves a running fade and the touch blocking alone.
    void SetActiveCurtainInstantly(bool value);

private:
    engine::Routine ActivationRoutine(std::function<void()> callback);
    engine::Routine DeactivationRoutine(std::function<void()> callback);
    // Progress of one frame as a share of a full fade.
    float FadeStep() const;

    engine::Handle<engine::Image> _curtain;
    float _activationDuration = 0.5f;
    engine::RoutineHandle _eventRoutine;
};

}  // namespace game
