/*
 * Drives routines from their first step to their end. An awaiter stores in the promise what the
 * routine waits for, and tick() later reads that, resumes the routines that are ready and marks
 * the ended ones. Nested routines form a chain through promise.child, of which only the innermost
 * is resumed directly. Stopping merely sets a flag in the shared control block; compact() does the
 * actual removal, and only while no step is running.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/engine.h"

namespace engine {

namespace {
std::int64_t nextFrameIndex() { return Engine::current().time().frameCount() + 1; }
}  // namespace

void wait::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& p = h.promise();
    // The wait is kept in the promise because that is what the scheduler can reach from a
    // coroutine handle.
    p.wait = kind;
    p.remaining = seconds;
    p.condition = std::move(condition);
    p.readyFrame = nextFrameIndex();
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    // The nested routine's first step runs at once, like any started routine.
    handle_.resume();
    if (handle_.done()) {
        // An exception leaving await_suspend is thrown in the parent at its co_await, so the
        // parent can catch it there.
        if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
        return false;  // finished without waiting: the parent goes on now
    }
    parent.promise().wait = detail::WaitKind::Child;
    // The awaited Routine object still owns the coroutine; child only refers to it.
    parent.promise().child = handle_;
    return true;
}

RoutineScheduler::~RoutineScheduler() { entries_.clear(); }

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    assert(routine.valid() && "start() needs a routine");
    auto entry = std::make_unique<Entry>();
    entry->routine = std::move(routine);
    entry->owner = owner;
    // Kept apart from the handle, which goes dead with its component; the entry would then look
    // like an ownerless one.
    entry->owned = owner != nullptr;
    // Used for comparison only and never dereferenced, as the component may be gone.
    entry->ownerAddress = owner;
    entry->control = std::make_shared<detail::RoutineControl>();
    RoutineHandle handle(entry->control);
    // Entries live on the heap, so this reference holds even if the first step starts more
    // routines and entries_ reallocates.
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    if (step(ref, true)) ref.control->finished = true;
    return handle;
}

void RoutineScheduler::stop(const RoutineHandle& handle) {
    if (auto control = handle.control_.lock()) control->stopRequested = true;
    // During a step the entry must stay, because erasing it would destroy a coroutine that is
    // still executing.
    if (ticking_ == 0) compact();
}

void RoutineScheduler::stopOwnedBy(const Component* owner) {
    for (auto& e : entries_)
        if (e->owned && e->ownerAddress == owner) e->control->stopRequested = true;
    if (ticking_ == 0) compact();
}

void RoutineScheduler::stopAll() {
    for (auto& e : entries_) e->control->stopRequested = true;
    if (ticking_ == 0) compact();
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return !e->control->stopRequested && !e->control->finished;
    }));
}

// Call at most once per frame for each wait, since it also counts the time down. With 0.5 seconds
// and frames of 0.2, remaining goes 0.3, 0.1, -0.1, and the third look succeeds.
bool RoutineScheduler::ready(Routine::promise_type& p) const {
    const Time& time = Engine::current().time();
    if (time.frameCount() < p.readyFrame) return false;
    switch (p.wait) {
        case detail::WaitKind::GameSeconds: p.remaining -= time.deltaTime(); return p.remaining <= 0.f;
        case detail::WaitKind::RealSeconds: p.remaining -= time.unscaledDeltaTime(); return p.remaining <= 0.f;
        case detail::WaitKind::Condition: return p.condition();
        default: return true;
    }
}

bool RoutineScheduler::step(Entry& entry, bool initial) {
    ++ticking_;
    // Lowers the count on exceptions too. It is a count and not a flag because a step can start
    // another routine, whose first step then runs inside it.
    struct Guard {
        int& n;
        ~Guard() { --n; }
    } guard{ticking_};

    Routine::Handle top = entry.routine.handle_;
    if (initial) {
        top.resume();
    } else {
        // The innermost routine is the one waiting on something other than a
        // child. Chains are short, so parents are found again by walking down
        // from the top rather than kept in a list built every step.
        Routine::Handle leaf = top;
        while (leaf.promise().wait == detail::WaitKind::Child) leaf = leaf.promise().child;
        if (!ready(leaf.promise())) return false;
        leaf.resume();
        // Finished nested routines hand control back to their parents at once.
        while (leaf != top && leaf.done() && !entry.control->stopRequested) {
            if (leaf.promise().error) std::rethrow_exception(leaf.promise().error);
            Routine::Handle parent = top;
            while (parent.promise().child != leaf) parent = parent.promise().child;
            // Cleared before resuming: the parent may begin a new wait at once, and clearing
            // afterwards would wipe that out.
            parent.promise().wait = detail::WaitKind::None;
            parent.promise().child = {};
            parent.resume();
            leaf = parent;
        }
    }
    if (top.promise().error) std::rethrow_exception(top.promise().error);
    return top.done();
}

void RoutineScheduler::tick() {
    // Fixed before the loop, so routines started during this tick, which have already run their
    // first step, are not stepped again.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.control->stopRequested || entry.control->finished) continue;
        if (entry.owned && !entry.owner.alive()) {
            entry.control->stopRequested = true;
            continue;
        }
        if (step(entry, false)) entry.control->finished = true;
    }
    compact();
}

void RoutineScheduler::compact() {
    // Erasing an entry destroys its coroutine frame, and with it the routine's local variables.
    std::erase_if(entries_, [](const auto& e) { return e->control->stopRequested || e->control->finished; });
}

// ---- Component routines ----

RoutineHandle Component::startRoutine(Routine routine) {
    assert(isActiveAndEnabled() && "startRoutine on a component that is inactive or disabled");
    return Engine::current().routines().start(this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) { Engine::current().routines().stop(handle); }

void Component::stopAllRoutines() { Engine::current().routines().stopOwnedBy(this); }

}  // namespace engine
