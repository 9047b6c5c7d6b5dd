// What the fonts that were drawn with keep of the process's memory.
#pragma once

#include <QString>

namespace tavelin {

/// Gives back what drawing text has kept: worth it once the windows that drew are gone. Qt keeps every face it has
/// drawn with for good, with FreeType's and HarfBuzz's tables for it, and a page of Chinese touches megabytes of its
/// font file. The windows still open keep their own faces. `family` names an installed font, best one of a single
/// face: adding it and taking it away again is what makes Qt let go.
///
/// Call it on the thread that draws text, while no other thread opens or closes a font.
void releaseFontMemory(const QString& family);

/// The second half of `releaseFontMemory`: takes the pages of the mapped font files out of the process's memory. They
/// stay in the system's file cache, and the next text drawn reads them back from there. A mapping that holds pages of
/// its own, copied on a write, is left as it is.
void releaseFontPages();

} // namespace tavelin
