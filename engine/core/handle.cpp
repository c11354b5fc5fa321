/*
 * Hands out registry slots, reusing the most recently freed first. The generation changes on
 * removal, so handles to the old target already find nothing before the slot is reused.
 */
#include "engine/core/handle.h"

namespace engine {

SlotRef LiveRegistry::add(Trackable* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // A fresh slot starts at generation 1, never matching an empty handle.
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].target = target;
    return {index, slots_[index].generation};
}

void LiveRegistry::remove(SlotRef ref) {
    Slot& slot = slots_[ref.index];
    assert(slot.generation == ref.generation && "Trackable removed twice");
    slot.target = nullptr;
    // Skip generation 0, which marks an empty handle.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(ref.index);
}

}  // namespace engine
