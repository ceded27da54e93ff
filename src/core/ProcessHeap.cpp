#include "ProcessHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessHeap {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // Setting any of these fixes all of them: the allocator no longer raises its own
    // thresholds as large blocks come and go, so each is set here.
    constexpr int keptAtTop = 16 * 1024 * 1024;
    constexpr int largestFromHeap = 8 * 1024 * 1024;
    constexpr int askedAtOnce = 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, keptAtTop);
    mallopt(M_MMAP_THRESHOLD, largestFromHeap);
    mallopt(M_TOP_PAD, askedAtOnce);
#endif
}

} // namespace ProcessHeap
