#include "engine/platform/window/frame_pacer.h"

namespace engine {

FramePacer::Clock::duration FramePacer::frameDone(Clock::time_point now) {
    if (fps_ <= 0) {
        started_ = false;
        return Clock::duration::zero();
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
    if (!started_ || now >= deadline_) {
        // First frame, or a frame that ran late: the next one starts a full
        // period from now instead of bunching up to recover lost time.
        started_ = true;
        deadline_ = now + period;
        return Clock::duration::zero();
    }
    const auto wait = deadline_ - now;
    deadline_ += period;
    return wait;
}

}  // namespace engine
