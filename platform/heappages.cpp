#include "heappages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__) && defined(__linux__)
#include <atomic>
#include <malloc.h>
#include <mutex>
#include <unistd.h>
#endif

namespace {
constexpr std::uintptr_t Huge = std::uintptr_t(2) << 20;

#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
// The heap grows by at least this much at a time while a large build runs, so that the part not
// yet written spans whole huge pages.
constexpr int TopPad = 64 << 20;
// The allocator's own pad, for the rest of the time.
constexpr int DefaultTopPad = 128 << 10;
// Setting the pad stops malloc from raising its threshold for mapping large blocks on their own;
// the threshold is set to the highest one it would raise itself to, so that large blocks (vectors
// grown by doubling) still come from the heap and reuse its memory.
constexpr int MapThreshold = 32 << 20;

// The window's thread advises while it builds; a release may come from any thread.
struct THeapAdvice {
    std::mutex Lock;
    std::atomic<bool> Growing{false};
    // The heap below this was written (or advised) already.
    std::atomic<std::uintptr_t> AdvisedTo{0};
};

// The lowest address asked for in huge pages since the last release: the heap's advice and
// large buffers (some of which come from the heap) alike.
std::atomic<std::uintptr_t> LowestAdvised{UINTPTR_MAX};

THeapAdvice& Advice()
{
    static THeapAdvice advice;
    return advice;
}

std::uintptr_t HeapTop()
{
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

void EndGrowth(THeapAdvice& AAdvice)
{
    if (AAdvice.Growing.exchange(false))
        mallopt(M_TOP_PAD, DefaultTopPad);
}
#endif
} // namespace

void AdviseHugePages(void* ABegin, std::size_t ASize)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto start = reinterpret_cast<std::uintptr_t>(ABegin);
    const std::uintptr_t from = (start + Huge - 1) & ~(Huge - 1);
    const std::uintptr_t to = (start + ASize) & ~(Huge - 1);
    if (to <= from)
        return;
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#if defined(__GLIBC__)
    std::uintptr_t lowest = LowestAdvised.load();
    while (from < lowest && !LowestAdvised.compare_exchange_weak(lowest, from)) {
    }
#endif
#else
    (void)ABegin;
    (void)ASize;
#endif
}

void EndHeapGrowth()
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    THeapAdvice& advice = Advice();
    // Called at the end of every change of the chart: a look when the heap is not growing.
    if (!advice.Growing.load(std::memory_order_relaxed))
        return;
    const std::lock_guard lock(advice.Lock);
    EndGrowth(advice);
#endif
}

void ReleaseFreeHeap()
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    THeapAdvice& advice = Advice();
    const std::lock_guard lock(advice.Lock);
    EndGrowth(advice);
    malloc_trim(0);
    // The trim leaves holes in the advised heap; the kernel's background collapse would fill
    // every 2 MB around a page still in use. What is above the top was never written: the next
    // build advises it again.
    const std::uintptr_t top = HeapTop();
    const long page = sysconf(_SC_PAGESIZE);
    const std::uintptr_t end = (top + page - 1) & ~std::uintptr_t(page - 1);
    const std::uintptr_t lowest = LowestAdvised.exchange(UINTPTR_MAX);
    if (lowest < end)
        madvise(reinterpret_cast<void*>(lowest), end - lowest, MADV_NOHUGEPAGE);
    if (advice.AdvisedTo.load() != 0)
        advice.AdvisedTo = top;
#elif defined(__GLIBC__) && defined(__linux__)
    malloc_trim(0);
#endif
}

void AdviseHeapHugePages()
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    THeapAdvice& advice = Advice();
    if (!advice.Growing.load(std::memory_order_relaxed)) {
        const std::lock_guard lock(advice.Lock);
        if (!advice.Growing) {
            mallopt(M_TOP_PAD, TopPad);
            mallopt(M_MMAP_THRESHOLD, MapThreshold);
            // What is there already was written in small pages.
            if (advice.AdvisedTo.load() == 0)
                advice.AdvisedTo = HeapTop();
            advice.Growing = true;
        }
    }
    if (HeapTop() < advice.AdvisedTo.load(std::memory_order_relaxed) + Huge)
        return;
    const std::lock_guard lock(advice.Lock);
    const std::uintptr_t top = HeapTop();
    const std::uintptr_t from = advice.AdvisedTo;
    if (top < from + Huge)
        return;
    AdviseHugePages(reinterpret_cast<void*>(from), top - from);
    advice.AdvisedTo = top & ~(Huge - 1);
#endif
}
