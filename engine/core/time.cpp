#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(float realDelta) {
    unscaledDeltaTime_ = std::clamp(realDelta, 0.f, kMaxDeltaTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frameCount_;

    fixedAccumulator_ += deltaTime_;
    fixedStepsThisFrame_ = 0;
    while (fixedAccumulator_ >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        // Steps beyond the bound are skipped: the steps run are the latest.
        if (fixedStepsThisFrame_ < kMaxFixedStepsPerFrame) ++fixedStepsThisFrame_;
        else fixedTime_ += fixedDeltaTime_;
    }
}

}  // namespace engine
