#pragma once
// The animation module: ticks every live Animator once per frame, in the
// engine's frameUpdate phase, on game time or real time as each asks. See
// anim.h for the module's rules.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Animator;

class AnimatorSystem final : public Module {
public:
    // With more live animators than this, each is posed every other frame
    // (half of them in each): a crowd's limbs move at half the frame rate,
    // which nobody tells apart among hundreds of soldiers, while clip time,
    // transitions and events still advance every frame.
    static constexpr std::size_t kCrowdSize = 256;
    // A crowd too big for that poses at most this many a frame, each animator
    // every posePeriod() frames: among thousands of figures a few pixels
    // tall, limbs at a quarter of the frame rate look the same, and posing
    // stops growing with the crowd.
    static constexpr std::size_t kPosesPerFrame = 1024;

    // Every how many frames each animator is posed with `live` of them: 1,
    // or the power of two that keeps the poses a frame within the budget.
    static std::size_t posePeriod(std::size_t live);

    AnimatorSystem() = default;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    // The engine's animation module, or nullptr when the program runs without one.
    static AnimatorSystem* current();

    void frameUpdate() override;
    std::size_t animatorCount() const { return live_; }

private:
    friend class Animator;
    // Both in constant time: an animator knows its slot.
    void add(Animator* animator);
    void remove(Animator* animator);
    void compact();

    // Live animators in the order they were enabled, kept by their
    // enable/disable hooks; a slot freed is nulled and the list compacted
    // once per frame, so a mass death costs one pass.
    std::vector<Animator*> animators_;
    std::size_t live_ = 0;
    bool hasHoles_ = false;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
