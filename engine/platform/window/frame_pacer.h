#pragma once
// Frame pacing for when the swap does not wait for the display (no vsync,
// as under software rendering or the offscreen driver): tells how long to
// sleep so frames start at the target rate, and never lets a slow frame
// make the following ones rush to catch up.
#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // fps <= 0 means no pacing.
    void setTargetFrameRate(int fps) { fps_ = fps; }
    int targetFrameRate() const { return fps_; }

    // Called once per frame when it is about to be shown; returns the time
    // to sleep before showing it.
    Clock::duration frameDone(Clock::time_point now);

private:
    int fps_ = 60;
    Clock::time_point deadline_{};
    bool started_ = false;
};

}  // namespace engine
