#pragma once
#include "engine/core/routine.h"
#include "game/core/i_system.h"

namespace game {

// Runs timed routines for code that is not a scene component. Implemented
// by the start-up components, each running the routine on itself, so the
// routines end with that object.
class ICoroutineSystem : public ISystem {
public:
    virtual engine::RoutineHandle StartCoroutine(engine::Routine routine) = 0;
    virtual void StopCoroutine(const engine::RoutineHandle& handle) = 0;
};

}  // namespace game
