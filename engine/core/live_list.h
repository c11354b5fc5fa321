#pragma once
// Internal: the enabled, active components of one kind (drawables, the sun,
// canvases), so the modules that read them every frame do not walk the whole
// scene tree. Each one joins in onEnable() and leaves in onDisable() (and in
// its destructor, which makes leaving twice harmless). The order is that of
// joining until one leaves, whose place the last one takes.
#include <cstddef>
#include <vector>

namespace engine::detail {

template <class T>
class LiveList {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    static const std::vector<T*>& items() { return storage(); }
    static void join(T* item, std::size_t& slot) {
        if (slot != kNone) return;
        slot = storage().size();
        storage().push_back(item);
    }
    static void leave(std::size_t& slot) {
        if (slot == kNone) return;
        auto& list = storage();
        T* moved = list.back();
        list[slot] = moved;
        moved->liveSlot_ = slot;
        list.pop_back();
        slot = kNone;
    }

private:
    static std::vector<T*>& storage() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine::detail
