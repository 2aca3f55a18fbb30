#include "heappages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace {
constexpr std::uintptr_t Huge = std::uintptr_t(2) << 20;
} // namespace

void AdviseHugePages(void* ABegin, std::size_t ASize)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto start = reinterpret_cast<std::uintptr_t>(ABegin);
    const std::uintptr_t from = (start + Huge - 1) & ~(Huge - 1);
    const std::uintptr_t to = (start + ASize) & ~(Huge - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)ABegin;
    (void)ASize;
#endif
}

void ReleaseFreeHeap()
{
#if defined(__GLIBC__) && defined(__linux__)
    malloc_trim(0);
#endif
}

void AdviseHeapHugePages()
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    // The heap grows by at least this much at a time, so that the part not yet written spans
    // whole huge pages.
    constexpr int TopPad = 64 << 20;
    // Setting the pad stops malloc from raising its threshold for mapping large blocks on
    // their own; the threshold is set to the highest one it would raise itself to, so that
    // large blocks (vectors grown by doubling) still come from this heap and reuse its memory.
    constexpr int MapThreshold = 32 << 20;
    static std::uintptr_t advisedTo = [] {
        mallopt(M_TOP_PAD, TopPad);
        mallopt(M_MMAP_THRESHOLD, MapThreshold);
        // What is there already was written in small pages.
        return reinterpret_cast<std::uintptr_t>(sbrk(0));
    }();
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (top < advisedTo + Huge)
        return;
    AdviseHugePages(reinterpret_cast<void*>(advisedTo), top - advisedTo);
    advisedTo = top & ~(Huge - 1);
#endif
}
