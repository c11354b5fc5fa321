#pragma once
// Tweens: transform poses and plain values driven over time with easing.
//
// Owns: the running tweens (TweenManager, one per Engine, ticked in the tween
// phase of every frame; see engine.h for the frame order). Does not own the
// objects it moves: a tween holds a Handle to its target object (or to an
// optional owner object for value tweens) and ends silently, without its
// completion callback, once that object is gone. Tweens keep running on
// inactive objects.
//
//     engine::TweenHandle h = engine::tween::move(obj.transform(), target, 0.4f)
//                                 .ease(engine::Ease::BackOut).delay(0.1f)
//                                 .onComplete([] { ... });
//     h.kill();  // stops it where it stands; kill(true) jumps to the end first
//
// Timing: a tween is first advanced in the tween phase after its creation (one
// created by a tween callback waits for the next frame), by that frame's game
// time, or real time with realTime(). Start values are read when the delay has
// run out, unless from() gave one, which is applied at once. The easing is
// kDefaultEase (QuadOut) unless ease() picks another. Rotations take the
// shortest way. Options are set by chaining right after creation, before the
// tween's first tick. Callbacks may start and kill tweens, their own included.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ease.h"
#include "engine/core/handle.h"

namespace engine {

class Object;
class Transform;

// Restart jumps back to the start value for every play; Yoyo plays every
// second one backwards.
enum class LoopType { Restart, Yoyo };
constexpr auto enumNames(LoopType) {
    return std::array{std::pair{LoopType::Restart, "Restart"}, std::pair{LoopType::Yoyo, "Yoyo"}};
}

namespace detail {
struct TweenFactory;
}

// Refers to one tween; safe to keep and use after the tween has ended.
class TweenHandle {
public:
    TweenHandle() = default;

    // Options, before the first tick.
    TweenHandle& ease(Ease ease);
    TweenHandle& delay(float seconds);
    // `count` plays in all (1 is the default); -1 plays forever.
    TweenHandle& loops(int count, LoopType type = LoopType::Restart);
    // The end value becomes start + the given value (for rotations: the start
    // rotation turned further by the given one, about its own axes).
    TweenHandle& relative(bool on = true);
    // Starts from this value instead of the current one, applied at once.
    // Positions and scales take a vec3, rotations a quaternion or Euler degrees,
    // value tweens a float.
    TweenHandle& from(const glm::vec3& value);
    TweenHandle& from(const glm::quat& rotation);
    TweenHandle& from(float value);
    // Advances by real time, so it runs while the time scale is 0.
    TweenHandle& realTime(bool on = true);
    // Called once when the tween reaches its end (not when killed without
    // completing, not when its target is gone).
    TweenHandle& onComplete(std::function<void()> callback);

    bool isRunning() const;
    explicit operator bool() const { return isRunning(); }
    // Ends the tween; with `complete`, it first jumps to its end value and
    // calls its completion callback. Does nothing once it has ended.
    void kill(bool complete = false);
    // A paused tween keeps its value and its remaining time.
    void pause();
    void play();
    bool isPaused() const;

private:
    friend class TweenManager;
    friend struct detail::TweenFactory;
    TweenHandle(std::uint32_t index, std::uint64_t id) : index_(index), id_(id) {}
    std::uint32_t index_ = 0;
    std::uint64_t id_ = 0;  // unique per tween in the process; 0 names none
};

namespace tween {
// World position, local position, local scale.
TweenHandle move(Transform& transform, const glm::vec3& to, float duration);
TweenHandle localMove(Transform& transform, const glm::vec3& to, float duration);
TweenHandle scale(Transform& transform, const glm::vec3& to, float duration);
TweenHandle scale(Transform& transform, float to, float duration);
// World and local rotation, as a quaternion or Euler angles in degrees.
TweenHandle rotate(Transform& transform, const glm::quat& to, float duration);
TweenHandle rotate(Transform& transform, const glm::vec3& toDegrees, float duration);
TweenHandle localRotate(Transform& transform, const glm::quat& to, float duration);
TweenHandle localRotate(Transform& transform, const glm::vec3& toDegrees, float duration);

// A float passed to `setter` every tick (alpha, fill amounts). With an owner
// the tween ends with it; without one it runs until it ends or is killed.
TweenHandle value(Object* owner, float from, float to, float duration, std::function<void(float)> setter);

// Shakes the local position (in units) or the local rotation (in degrees)
// around the pose it has when the shake starts, and returns it to that pose at
// the end. `strength` is the largest offset per axis; `vibrato` is shakes per
// second; `randomness` (0..180 degrees) is how far each shake may turn away
// from the reverse of the previous one; with `fadeOut` the shakes shrink
// towards the end. Shakes ignore the easing.
TweenHandle shakePosition(Transform& transform, float duration, const glm::vec3& strength, float vibrato = 10.f,
                          float randomness = 90.f, bool fadeOut = true);
TweenHandle shakePosition(Transform& transform, float duration, float strength, float vibrato = 10.f,
                          float randomness = 90.f, bool fadeOut = true);
TweenHandle shakeRotation(Transform& transform, float duration, const glm::vec3& strength, float vibrato = 10.f,
                          float randomness = 90.f, bool fadeOut = true);
TweenHandle shakeRotation(Transform& transform, float duration, float strength, float vibrato = 10.f,
                          float randomness = 90.f, bool fadeOut = true);

// Kills every tween on `object` (as target or owner); returns how many.
int killAll(const Object& object, bool complete = false);
}  // namespace tween

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The tween phase of a frame.
    void tick();
    std::size_t runningCount() const;
    int killAll(const Object& object, bool complete);

private:
    friend class TweenHandle;
    friend struct detail::TweenFactory;
    struct Pool;
    std::unique_ptr<Pool> pool_;
};

}  // namespace engine
