// How the heap gives memory back once a host has set it up: large blocks go back to the system
// when freed, while blocks freed and made again at every frame reuse the same pages.
#include "glint/heap.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

[[maybe_unused]] long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Blocks the size of a frame's driver allocations, written through, then freed, `rounds` times:
// the page faults of the rounds after the first.
[[maybe_unused]] long faultsOfFrames(int rounds) {
    constexpr size_t kBlock = 60 * 1024, kBlocks = 40;  // 2.4 MB under the mmap threshold
    long faults = 0;
    for (int r = 0; r < rounds; ++r) {
        const long before = minorFaults();
        std::vector<void*> blocks;
        for (size_t i = 0; i < kBlocks; ++i) {
            void* p = std::malloc(kBlock);
            std::memset(p, int(r + 1), kBlock);
            blocks.push_back(p);
        }
        for (void* p : blocks) std::free(p);
        if (r > 0) faults += minorFaults() - before;
    }
    return faults;
}

TEST(Heap, FrameBlocksReuseTheirPagesAndLargeBlocksGoBackToTheSystem) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the setting is glibc's allocator's (the sanitizers bring their own)";
#else
    glint::returnLargeBlocksToSystem();
    // Ten frames' worth after the first: the heap's top kept, no fresh page (a few faults of the
    // test's own bookkeeping at most), where handing the top back faulted in ~600 pages a frame.
    EXPECT_LT(faultsOfFrames(11), 100);

    // A sheet-sized block freed is memory the process no longer holds.
    const double before = glint::processMemoryMB("VmRSS:");
    char* sheet = static_cast<char*>(std::malloc(16 << 20));
    std::memset(sheet, 1, 16 << 20);
    EXPECT_GT(glint::processMemoryMB("VmRSS:"), before + 15);
    std::free(sheet);
    EXPECT_LT(glint::processMemoryMB("VmRSS:"), before + 2);
#endif
}

}  // namespace
