/*
 * Keeps the list of enabled animators and advances each once per frame, posing them in turns when
 * there are many. Each animator stores its own slot, so the list and those stored indexes must
 * change together. Removal only leaves a null, which the pass skips and compaction clears.
 */
#include "engine/anim/animator_system.h"

#include <algorithm>
#include <bit>

#include "engine/anim/animator.h"

namespace engine {

AnimatorSystem* AnimatorSystem::current() {
    return Engine::exists() ? Engine::current().module<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::add(Animator* animator) {
    if (animator->systemIndex_ >= 0) return;
    animator->systemIndex_ = static_cast<std::ptrdiff_t>(animators_.size());
    animators_.push_back(animator);
    ++live_;
}

void AnimatorSystem::remove(Animator* animator) {
    if (animator->systemIndex_ < 0) return;
    // Nulled, not erased, so the slots of the others hold while a pass is running.
    animators_[static_cast<std::size_t>(animator->systemIndex_)] = nullptr;
    animator->systemIndex_ = -1;
    hasHoles_ = true;
    --live_;
}

void AnimatorSystem::compact() {
    if (!hasHoles_) return;
    std::erase(animators_, nullptr);
    for (std::size_t i = 0; i < animators_.size(); ++i) animators_[i]->systemIndex_ = static_cast<std::ptrdiff_t>(i);
    hasHoles_ = false;
}

// With 3000 live, the rounded-up division gives 3 and bit_ceil makes it 4, about 750 poses a
// frame; with 300 it gives 1, raised to 2.
std::size_t AnimatorSystem::posePeriod(std::size_t live) {
    if (live <= kCrowdSize) return 1;
    return std::max<std::size_t>(2, std::bit_ceil((live + kPosesPerFrame - 1) / kPosesPerFrame));
}

void AnimatorSystem::frameUpdate() {
    compact();
    const Time& time = Engine::current().time();
    const std::size_t period = posePeriod(live_);
    ++frame_;
    // Animators enabled during this pass start next frame.
    const std::size_t count = animators_.size();
    // The mask works as a modulo because the period is a power of two. Adding the slot staggers
    // the animators: at period 4 and frame 5, slots 3, 7 and 11 pose.
    auto posed = [&](std::size_t i) { return ((frame_ + i) & (period - 1)) == 0; };
    // Each animator's memory is scattered over the heap: it is asked for
    // ahead, the animator kSelfAhead places on, its state kStateAhead on and
    // its parts' transforms kPartsAhead on.
    constexpr std::size_t kSelfAhead = 8, kStateAhead = 4, kPartsAhead = 2;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kSelfAhead < count)
            if (const Animator* ahead = animators_[i + kSelfAhead]) ahead->prefetchSelf();
        if (i + kStateAhead < count)
            if (const Animator* ahead = animators_[i + kStateAhead]) ahead->prefetchState(posed(i + kStateAhead));
        if (i + kPartsAhead < count)
            if (const Animator* ahead = animators_[i + kPartsAhead]) ahead->prefetchParts(posed(i + kPartsAhead));
        if (Animator* a = animators_[i])
            a->advance(a->realTime() ? time.unscaledDeltaTime() : time.deltaTime(), posed(i));
    }
    compact();
}

}  // namespace engine
