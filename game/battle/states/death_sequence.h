#pragma once
// How a dead soldier leaves the field, as a timed routine: one frame after
// the death its ragdoll is thrown along the push and the body turns grey;
// after lying there for a while it sinks into the ground (1.5 units unless
// told otherwise) over one second and is destroyed. Ends at once if the body
// goes first.
#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace game {

class UnitController;

inline constexpr float DEATH_SINK_DEPTH = 1.5f;

engine::Routine DeathSequence(engine::Handle<UnitController> unit, glm::vec3 ragdollPushForce, float lyingSeconds,
                              float sinkDepth = DEATH_SINK_DEPTH);

}  // namespace game
