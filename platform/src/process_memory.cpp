/*
 * Raises malloc's thresholds, where available, so freed large blocks stay around for reuse.
 */
#include "platform/process_memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void KeepLargeBlocksInHeap() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    constexpr int MiB = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, 32 * MiB);
    mallopt(M_TRIM_THRESHOLD, 64 * MiB);
#endif
}
