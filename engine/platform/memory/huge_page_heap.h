#pragma once
// The heap on transparent huge pages.
//
// A big battle keeps its units' objects, components, animators and the
// crowd's agents spread over tens of megabytes and walks them several times a
// frame. On 4 KB pages those walks keep missing the processor's address
// translation cache, dearer still under a hypervisor; on 2 MB pages a few
// dozen entries cover them all.
//
// reserveHugePageHeap grows the allocator's heap once, ahead, by `bytes` of
// address space (untouched pages cost no memory), asks the kernel to back that
// range with huge pages, and tells the allocator to keep it (freed memory is
// handed back only beyond twice the reserve). Blocks of any size are cut from
// the reserve while it has room; beyond it the allocator maps big blocks of
// their own as before. Call it first thing in main, before the heap holds
// much: what was allocated before stays on small pages.
#include <cstddef>
#include <string>

namespace engine {

struct HugePageHeap {
    std::size_t reservedBytes = 0;  // 0 when nothing was reserved
    std::string skipped;            // why not, for a log line
};

// What the programs reserve: several times the heap of the biggest battle
// benchmarked (about 100 MB at 2,000 soldiers a side).
inline constexpr std::size_t kBattleHeapReserve = std::size_t(512) << 20;

// At most 1 GB. Does nothing (and says why) where the allocator is not the C library's
// (sanitizers, memory checkers), where the heap cannot grow by `bytes`, or
// where the kernel has no transparent huge pages or they are switched off,
// for the machine or for this process.
HugePageHeap reserveHugePageHeap(std::size_t bytes);

}  // namespace engine
