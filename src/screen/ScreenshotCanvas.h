// What the result panel shows for a screenshot: a canvas of the region's size with the picture while the translation
// runs, then with the translation, or the recognised text, set in type.
#pragma once

#include "screen/SelectedTextPanelView.h"

namespace tavelin {

View ScreenshotCanvas(const SelectedTextPanelModel& model, PanelRendering rendering);

/// The header's switch between the recognised text and its translation.
View OriginalToggle(SelectedTextPanelModel& model);

} // namespace tavelin
