#pragma once
// Timed routines on C++20 coroutines.
//
// A routine is a function returning Routine that co_awaits waits:
//     engine::Routine blink(Image& img) {
//         for (;;) { img.toggle(); co_await engine::wait::seconds(0.5f); }
//     }
// Starting one (Component::startRoutine or RoutineScheduler::start) runs its
// first step at once, up to its first wait. The scheduler then resumes it in
// the routine phase of later frames (see engine.h for the frame order):
//   wait::nextFrame()       the next frame
//   wait::seconds(s)        after s seconds of game time (stalls at time scale 0)
//   wait::realSeconds(s)    after s seconds of real time
//   wait::until(condition)  the first frame in which condition() holds
//   co_await otherRoutine() runs it as a nested step; resumes when it ends
// A wait begun during frame F is first looked at in frame F + 1. A routine
// owned by a component ends, without resuming, as soon as the component is
// disabled, its object deactivated or destroyed; routines without an owner
// (the persistent runner) live until stopped. Main thread only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Component;

namespace detail {
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Condition, Child };
struct RoutineControl {
    bool stopRequested = false;
    bool finished = false;
};
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::WaitKind wait = detail::WaitKind::None;
        float remaining = 0;          // seconds left for timed waits
        std::int64_t readyFrame = 0;  // first frame the wait is examined
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;  // nested routine being awaited
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it nested inside the awaiting one.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A handle to a started routine, for stopping it or asking whether it runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool isRunning() const {
        auto control = control_.lock();
        return control && !control->finished && !control->stopRequested;
    }
    explicit operator bool() const { return isRunning(); }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineControl> c) : control_(std::move(c)) {}
    std::weak_ptr<detail::RoutineControl> control_;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    // Runs the first step now. `owner` may be null for an ownerless routine.
    RoutineHandle start(Component* owner, Routine routine);
    // Safe from inside the routine itself or any other; the routine never
    // resumes again.
    void stop(const RoutineHandle& handle);
    void stopOwnedBy(const Component* owner);
    void stopAll();
    // The routine phase of a frame.
    void tick();
    std::size_t runningCount() const;

private:
    struct Entry {
        Routine routine;
        Handle<Component> owner;
        bool owned = false;
        const Component* ownerAddress = nullptr;
        std::shared_ptr<detail::RoutineControl> control;
    };
    // Resumes the innermost step; true when the whole routine has ended.
    bool step(Entry& entry, bool initial);
    bool ready(Routine::promise_type& p) const;
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    int ticking_ = 0;
};

namespace wait {
struct Awaiter {
    detail::WaitKind kind;
    float seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
inline Awaiter nextFrame() { return {detail::WaitKind::NextFrame, 0, {}}; }
inline Awaiter seconds(float s) { return {detail::WaitKind::GameSeconds, s, {}}; }
inline Awaiter realSeconds(float s) { return {detail::WaitKind::RealSeconds, s, {}}; }
inline Awaiter until(std::function<bool()> condition) { return {detail::WaitKind::Condition, 0, std::move(condition)}; }
}  // namespace wait

}  // namespace engine
