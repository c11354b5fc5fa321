#pragma once
// Frame time. The engine advances it once per frame from the real elapsed
// time the platform measured (or the fixed step of a scripted run).
#include <cstdint>

namespace engine {

class Time {
public:
    float deltaTime() const { return deltaTime_; }                  // scaled, this frame
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }  // real, this frame
    double time() const { return time_; }                           // scaled, since start
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    std::int64_t frameCount() const { return frameCount_; }

    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step; }
    // Scaled time of the physics step in progress (inside fixed updates).
    float fixedTime() const { return fixedTime_; }

    // Frames per second the platform paces to; 0 means as fast as possible.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // A frame longer than this is treated as this long (a debugger stop or a
    // slow load must not make the simulation jump).
    static constexpr float kMaxDeltaTime = 1.f / 3.f;
    // A frame runs at most this many physics steps. A frame that falls
    // further behind advances game time only by the steps it ran (the game
    // slows) instead of running ever more steps to catch up, each making the
    // next frame slower still. Unscaled time stays real.
    static constexpr int kMaxFixedStepsPerFrame = 5;
    // Physics steps the current frame runs.
    int fixedStepsThisFrame() const { return fixedStepsThisFrame_; }

private:
    friend class Engine;
    void beginFrame(float realDelta);

    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    float fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    int fixedStepsThisFrame_ = 0;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
};

}  // namespace engine
