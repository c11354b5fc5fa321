#include "engine/platform/memory/huge_page_heap.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace engine {

#if defined(__linux__) && defined(__GLIBC__)

// The thresholds the allocator takes are ints.
constexpr std::size_t kLargestReserve = std::size_t(1) << 30;
// The allocator's own starting threshold for blocks mapped on their own.
constexpr int kDefaultMappedBlockBytes = 128 << 10;

// Why the kernel would give this process no huge pages, if it would not.
std::string hugePagesRefused() {
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    if (!std::getline(enabled, modes)) return "the kernel has no transparent huge pages";
    if (modes.find("[never]") != std::string::npos) return "transparent huge pages are switched off on this machine";
    if (prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) == 1) return "transparent huge pages are switched off for this process";
    return {};
}

HugePageHeap reserveHugePageHeap(std::size_t bytes) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    if (bytes < 2 * kHugePage || bytes > kLargestReserve)
        return {0, "the reserve is not between two huge pages and 1 GB"};
    if (std::string refused = hugePagesRefused(); !refused.empty()) return {0, std::move(refused)};
    // One block of the whole reserve, taken from the heap rather than mapped
    // on its own, grows the heap by that much; freed, it stays as the heap's
    // free top, which later blocks are cut from. The thresholds are twice the
    // reserve: a block of the reserve's size is below both.
    const int twice = static_cast<int>(2 * bytes);
    if (mallopt(M_MMAP_THRESHOLD, twice) == 0 || mallopt(M_TRIM_THRESHOLD, twice) == 0)
        return {0, "the allocator does not take the thresholds"};
    const auto heapEndBefore = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* const block = std::malloc(bytes);
    const auto blockAt = reinterpret_cast<std::uintptr_t>(block);
    const auto heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    HugePageHeap heap;
    // Another allocator (a sanitizer's, a memory checker's) serves malloc
    // from mappings of its own and leaves the program break where it was.
    if (!block || heapEnd == heapEndBefore || blockAt + bytes > heapEnd) {
        heap.skipped = "the allocator did not grow its heap";
    } else {
        const std::uintptr_t from = (blockAt + kHugePage - 1) & ~(kHugePage - 1);
        if (madvise(reinterpret_cast<void*>(from), heapEnd - from, MADV_HUGEPAGE) == 0)
            heap.reservedBytes = heapEnd - from;
        else
            heap.skipped = std::string("the kernel has no huge pages for the heap: ") + std::strerror(errno);
    }
    std::free(block);
    mallopt(M_MMAP_THRESHOLD, kDefaultMappedBlockBytes);
    return heap;
}

#else

HugePageHeap reserveHugePageHeap(std::size_t) { return {0, "huge pages are asked for on Linux with glibc only"}; }

#endif

}  // namespace engine
