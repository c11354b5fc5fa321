#pragma once
// The animation module: ticks every live Animator once per frame, in the
// engine's frameUpdate phase, on game time or real time as each asks. See
// anim.h for the module's rules.
#include <cstddef>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Animator;

class AnimatorSystem final : public Module {
public:
    AnimatorSystem() = default;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    // The engine's animation module, or nullptr when the program runs without one.
    static AnimatorSystem* current();

    void frameUpdate() override;
    std::size_t animatorCount() const;

private:
    friend class Animator;
    void add(Animator* animator);
    void remove(Animator* animator);

    // Live animators, kept by their enable/disable hooks; a slot freed while
    // ticking is nulled and compacted afterwards.
    std::vector<Animator*> animators_;
    bool ticking_ = false;
};

}  // namespace engine
