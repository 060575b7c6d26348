// Sets glibc's allocator up with mallopt and advises the kernel with madvise (see ProcessHeap.h).
#include "framework/platform/host/ProcessHeap.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Veze
{
namespace
{

// The reserve above the heap's top: more than the start-up's textures and the buffers they are
// read through. Untouched, it is address space only.
constexpr size_t kHeapReserve = size_t(256) << 20;
// The largest block glibc serves from a heap; larger ones still get mappings of their own.
constexpr int kLargestHeapBlock = 32 << 20;
// Asked for beyond what the heap holds free above its top, so that the heap has to grow.
constexpr size_t kGrowthProbe = size_t(1) << 20;

// After the start: the smallest block that gets a mapping of its own (a 512 by 512 texture's).
constexpr int kLargeBlockAfterStart = 1 << 20;
// After the start: what the heap grows by beyond a request, and keeps above its top when it gives
// memory back. The renderer's per-frame blocks come and go from there: given back at every frame
// and touched again at the next, their pages would cost a fault each (several ms in a frame
// that draws much).
constexpr int kTopPadAfterStart = 8 << 20;
// After the start: the free top beyond which a block that goes makes the heap give memory back.
constexpr int kTrimThresholdAfterStart = 16 << 20;
std::atomic<bool> gHeapAdvised{false};
std::atomic<bool> gLargeBlocksApart{false};

} // namespace

bool PrepareProcessHeap()
{
#if defined(__GLIBC__)
    // A sanitizer build keeps every block in the sanitizer's own allocator, where a block used
    // after it went is seen.
    if (kSanitizerHeap)
        return false;
    // A second arena would be a mapping of its own, without the advice.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    // The heap grows by the reserve at once, and a trim leaves it in place.
    mallopt(M_TOP_PAD, int(kHeapReserve));
    const auto address = [](const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); };
    const size_t probeSize = mallinfo2().keepcost + kGrowthProbe;
    if (probeSize >= size_t(kLargestHeapBlock))
        return false;
    const uintptr_t before = address(sbrk(0));
    void* const probe = std::malloc(probeSize);
    const uintptr_t after = address(sbrk(0));
    bool advised = false;
    // The probe ends in the span the heap grew by, unless the allocator is another (a sanitizer's
    // maps memory of its own).
    const uintptr_t probeEnd = address(probe) + probeSize;
    if (probe != nullptr && after > before && probeEnd > before && probeEnd <= after)
    {
        // From the old top on, where the probe starts: all that was free there and all the growth.
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        const uintptr_t start = address(probe) & ~(page - 1);
        // The advice stays with this span of the heap; growth past it gets ordinary pages.
        advised = madvise(reinterpret_cast<void*>(start), after - start, MADV_HUGEPAGE) == 0;
    }
    std::free(probe);
    gHeapAdvised = advised;
    return advised;
#else
    return false;
#endif
}

void MapLargeBlocksApart()
{
#if defined(__GLIBC__)
    if (gHeapAdvised && !gLargeBlocksApart)
    {
        mallopt(M_MMAP_THRESHOLD, kLargeBlockAfterStart);
        // The reserve goes at the next block that returns to the heap's top. The holes the start
        // left stay for blocks to come: handing them back (a trim) cost the frame that made it,
        // and each page again when a block reused it.
        mallopt(M_TOP_PAD, kTopPadAfterStart);
        mallopt(M_TRIM_THRESHOLD, kTrimThresholdAfterStart);
    }
    gLargeBlocksApart = true;
#endif
}

bool ReadHeapFigures(HeapFigures* figures)
{
    *figures = HeapFigures();
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    figures->mInUseKB = long((info.uordblks + info.hblkhd) / 1024);
    figures->mFreeKB = long(info.fordblks / 1024);
    return true;
#else
    return false;
#endif
}

} // namespace Veze
