// How the process's allocator gives memory back to the system.
#pragma once

namespace tavelin {

/// Makes every large block a mapping of its own, unmapped the moment it is freed. Call it before any thread starts.
void returnLargeBlocksAtOnce();

} // namespace tavelin
