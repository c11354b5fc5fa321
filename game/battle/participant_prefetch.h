#pragma once
// The battle's walks over a participant list ask memory ahead for the
// participants they are about to reach, in two stages: a participant's own
// first lines some places ahead, then, a few places ahead, once those have
// had time to arrive, what the walk will reach through them (ITargettable's
// Prefetch calls). Hints only: nothing the walk computes changes.
#include <cstddef>

#include "game/battle/i_targettable.h"
#include "game/core/prefetch.h"

namespace game {

inline constexpr std::size_t OWN_LINES_AHEAD = 8;
inline constexpr std::size_t REACHED_AHEAD = 4;

// Before the walk's step at `index`. Reads only entries within the list's
// present length, so the walk may shrink the list between steps.
template <void (ITargettable::*PrefetchReached)() const>
void PrefetchParticipantsAhead(const TargettableList& list, std::size_t index) {
    if (index + OWN_LINES_AHEAD < list.size())
        PrefetchBytes(list[index + OWN_LINES_AHEAD].get(), ITargettable::HOT_BYTES);
    if (index + REACHED_AHEAD < list.size())
        if (const ITargettable* ahead = list[index + REACHED_AHEAD].get()) (ahead->*PrefetchReached)();
}

}  // namespace game
