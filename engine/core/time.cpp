#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::beginFrame(float realDelta) {
    unscaledDeltaTime_ = std::clamp(realDelta, 0.f, kMaxDeltaTime);
    unscaledTime_ += unscaledDeltaTime_;
    ++frameCount_;

    double scaledDelta = static_cast<double>(unscaledDeltaTime_) * timeScale_;
    fixedAccumulator_ += scaledDelta;
    fixedStepsThisFrame_ = 0;
    while (fixedAccumulator_ >= fixedDeltaTime_ && fixedStepsThisFrame_ < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= fixedDeltaTime_;
        ++fixedStepsThisFrame_;
    }
    // Lag beyond the bound is dropped from game time as well as from
    // physics: the frame counts only what was simulated, so the game slows
    // instead of spiralling, and timers, motion and physics stay together.
    if (fixedAccumulator_ >= fixedDeltaTime_) {
        const double dropped = std::floor(fixedAccumulator_ / fixedDeltaTime_) * fixedDeltaTime_;
        fixedAccumulator_ -= dropped;
        scaledDelta -= dropped;
    }
    deltaTime_ = static_cast<float>(scaledDelta);
    time_ += scaledDelta;
}

}  // namespace engine
