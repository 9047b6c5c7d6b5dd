// The rows that edit where dictation may start. Every edit is stored at once.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View AccessListEditor(ControlPanelViewModel& model);

} // namespace tavelin
