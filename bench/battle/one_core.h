#pragma once
// What the battle benchmark programs share: running on one core, and the
// whole numbers of their command lines.
#include <sched.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

// Pins the process to the first core it may run on and says which; the
// benchmarks measure the game's single thread.
inline void PinToOneCore() {
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            ::sched_setaffinity(0, sizeof one, &one);
            std::printf("pinned to cpu %d\n", cpu);
            return;
        }
}

// A whole number from 1 to `most`, or 0 for anything else.
inline int PositiveNumber(const char* text, long most) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *text && *end == '\0' && value > 0 && value <= most ? static_cast<int>(value) : 0;
}

}  // namespace bench
