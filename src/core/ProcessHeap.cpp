#include "ProcessHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessHeap {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    constexpr int keptAtTop = 16 * 1024 * 1024;
    constexpr int askedAtOnce = 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, keptAtTop);
    mallopt(M_TOP_PAD, askedAtOnce);
#endif
}

} // namespace ProcessHeap
