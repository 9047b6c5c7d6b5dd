// The product's name and version, the state of self-update, and the links to its notes and terms.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View AboutPane(ControlPanelViewModel& model);

struct BuildValues;

QString aboutVersionText(const BuildValues& build);

} // namespace tavelin
