#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(float realDelta) {
    unscaledDeltaTime_ = std::clamp(realDelta, 0.f, kMaxDeltaTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace engine
