#pragma once
// Weak handles to scene objects and components.
//
// Every Object and Component is a Trackable: on construction it takes a slot
// (index + generation) in the process-wide LiveRegistry, on destruction the
// slot's generation is bumped. A Handle<T> stores only the slot reference, so
// it reports "no longer exists" after its target was destroyed instead of
// dangling. Main thread only.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct SlotRef {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live slot
    friend bool operator==(SlotRef, SlotRef) = default;
};

class Trackable;

class LiveRegistry {
public:
    // Inline: every Handle::get() asks for it, hundreds of thousands of
    // times in a big battle's frame.
    static LiveRegistry& instance() {
        static LiveRegistry registry;
        return registry;
    }
    SlotRef add(Trackable* target);
    void remove(SlotRef ref);
    Trackable* find(SlotRef ref) const {
        if (ref.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[ref.index];
        return slot.generation == ref.generation ? slot.target : nullptr;
    }
    std::size_t liveCount() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        Trackable* target = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Base of everything a Handle can point at.
class Trackable {
public:
    Trackable() : slot_(LiveRegistry::instance().add(this)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { LiveRegistry::instance().remove(slot_); }
    SlotRef slot() const { return slot_; }

private:
    SlotRef slot_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ref_(target ? static_cast<const Trackable*>(target)->slot() : SlotRef{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    // The target, or nullptr once it was destroyed.
    T* get() const {
        Trackable* t = LiveRegistry::instance().find(ref_);
        return t ? static_cast<T*>(t) : nullptr;
    }
    bool alive() const { return LiveRegistry::instance().find(ref_) != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const {
        T* target = get();
        assert(target && "Handle dereferenced after its target was destroyed; test alive() first");
        return target;
    }
    T& operator*() const { return *operator->(); }
    // Typed view of the same target; empty when the target is not a U.
    template <class U>
    Handle<U> as() const {
        return Handle<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.ref_ == b.ref_; }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    SlotRef ref_;
};

}  // namespace engine
