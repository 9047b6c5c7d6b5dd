// Five seconds of listening to the microphone, with a live level meter. The test ends when the view disappears.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View InputTest(ControlPanelViewModel& model);

/// During a test a bar warns by its height; at rest the meter is a faint scale whose loud end is marked.
QColor levelBarColor(double height, std::size_t position, bool isTesting);

} // namespace tavelin
