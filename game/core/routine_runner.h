#pragma once
// A scene component that is the game's routine service: routines started
// through it run on the component and end, without resuming, when it goes.
#include <utility>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/i_coroutine_system.h"

namespace game {

class RoutineRunner : public engine::Component, public ICoroutineSystem {
public:
    engine::RoutineHandle StartCoroutine(engine::Routine routine) override { return startRoutine(std::move(routine)); }
    void StopCoroutine(const engine::RoutineHandle& handle) override { stopRoutine(handle); }
};

}  // namespace game
