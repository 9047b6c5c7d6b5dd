// What the fonts that were drawn with keep of the process's memory.
#pragma once

namespace tavelin {

/// Gives back what drawing text has kept: worth it once the windows that drew are gone. Qt keeps every face it has
/// drawn with for good, with FreeType's and HarfBuzz's tables for it, and a page of Chinese touches megabytes of its
/// font file. The windows still open keep their own faces.
void releaseFontMemory();

/// The second half of `releaseFontMemory`: takes the pages of the mapped font files out of the process's memory. They
/// stay in the system's file cache, and the next text drawn reads them back from there.
void releaseFontPages();

} // namespace tavelin
