#pragma once
// Asking memory ahead for what a walk over many objects will read soon: a
// hint that never changes what the program computes. The battle walks
// thousands of units a frame whose data lies scattered over the heap.
#include <cstddef>

namespace game {

inline constexpr std::size_t CACHE_LINE_BYTES = 64;

// Every cache line of the `bytes` bytes from `start`; nothing for null.
inline void PrefetchBytes(const void* start, std::size_t bytes) {
    if (!start || bytes == 0) return;
    const char* first = static_cast<const char*>(start);
    for (std::size_t at = 0; at < bytes; at += CACHE_LINE_BYTES) __builtin_prefetch(first + at);
    __builtin_prefetch(first + bytes - 1);  // the last line, when `start` is not on a line's start
}

template <class T>
void PrefetchObject(const T* object) {
    PrefetchBytes(object, sizeof(T));
}

}  // namespace game
