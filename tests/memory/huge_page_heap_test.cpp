#include "engine/platform/memory/huge_page_heap.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

// The flags the kernel lists for the mapping holding `address`
// (/proc/self/smaps, "VmFlags:"); empty when no mapping holds it.
std::string mappingFlags(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') inside = from <= at && at < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0) return line;
    }
    return {};
}

bool kernelHasHugePages() {
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    return std::getline(enabled, modes) && modes.find("[never]") == std::string::npos &&
           prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) == 0;
}

bool underSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

}  // namespace

TEST(HugePageHeap, ReservesNothingOutsideItsBounds) {
    for (const std::size_t bytes : {std::size_t(0), kMiB, 3 * kMiB, std::size_t(2048) * kMiB}) {
        const engine::HugePageHeap heap = engine::reserveHugePageHeap(bytes);
        EXPECT_EQ(heap.reservedBytes, 0u) << bytes;
        EXPECT_FALSE(heap.skipped.empty()) << bytes;
    }
}

// A process that switched huge pages off keeps its heap as it is.
TEST(HugePageHeap, ReservesNothingWhereHugePagesAreSwitchedOff) {
    ASSERT_EQ(prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0), 0);
    const engine::HugePageHeap heap = engine::reserveHugePageHeap(64 * kMiB);
    ASSERT_EQ(prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0), 0);
    EXPECT_EQ(heap.reservedBytes, 0u);
    EXPECT_NE(heap.skipped.find("switched off"), std::string::npos) << heap.skipped;
}

// Memory allocated after the reserve lies in the range marked for huge
// pages: the reserve starts at the first huge page boundary of the heap's
// free top, so a block's middle is asked rather than its start.
TEST(HugePageHeap, LaterBlocksComeFromTheHugePageRange) {
    const engine::HugePageHeap heap = engine::reserveHugePageHeap(256 * kMiB);
    if (underSanitizer()) {
        EXPECT_EQ(heap.reservedBytes, 0u);
        EXPECT_FALSE(heap.skipped.empty());
        return;
    }
    if (!kernelHasHugePages()) GTEST_SKIP() << "this kernel has no transparent huge pages: " << heap.skipped;
    ASSERT_GE(heap.reservedBytes, 250 * kMiB) << heap.skipped;
    EXPECT_TRUE(heap.skipped.empty());

    for (const std::size_t bytes : {8 * kMiB, 64 * kMiB}) {
        const std::unique_ptr<char[]> block(new char[bytes]);
        const std::string flags = mappingFlags(block.get() + bytes / 2);
        EXPECT_NE(flags.find(" hg"), std::string::npos) << bytes << ": " << flags;
    }
}
