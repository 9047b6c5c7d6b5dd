// How the process's allocator gives memory back to the system.
#pragma once

namespace tavelin {

/// Makes every large block a mapping of its own, unmapped the moment it is freed. Call it before any thread starts.
void returnLargeBlocksAtOnce();

/// Hands the free memory in the middle of the heap back to the system, where the allocator would keep it for good:
/// worth it once a window and everything it laid out is gone.
void giveFreedMemoryBack();

} // namespace tavelin
