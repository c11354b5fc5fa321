#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace engine {

AnimatorSystem* AnimatorSystem::current() {
    return Engine::exists() ? Engine::current().module<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimatorSystem::remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    if (ticking_) *it = nullptr;
    else animators_.erase(it);
}

std::size_t AnimatorSystem::animatorCount() const {
    return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::frameUpdate() {
    const Time& time = Engine::current().time();
    ticking_ = true;
    // Animators enabled during this pass start next frame.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i]) a->advance(a->realTime() ? time.unscaledDeltaTime() : time.deltaTime());
    ticking_ = false;
    std::erase(animators_, nullptr);
}

}  // namespace engine
