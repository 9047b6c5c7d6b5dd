#include "platform/linux/AllocatorTuning.h"

#include <malloc.h>

namespace tavelin {
namespace {

/// The C library's own starting value, which it would otherwise raise to the size of each large block freed.
constexpr int largeBlockBytes = 128 * 1024;

} // namespace

// Left to itself, the allocator learns from the first large blocks that are freed to serve later ones from the heaps
// of the threads, up to 32 MiB each. Those heaps keep what is freed until their top is free. A recording is such a
// block, its samples grown on the capture thread and its WAV made on the archive's, and tens of megabytes of them
// stayed held after the dictation was over. A fixed threshold keeps them out of the heaps.
void returnLargeBlocksAtOnce()
{
    mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
}

void giveFreedMemoryBack()
{
    malloc_trim(0);
}

} // namespace tavelin
