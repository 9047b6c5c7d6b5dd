// A list of one-line summaries of settings, with a rule between the lines.
#pragma once

#include "support/SettingsOverviewItem.h"
#include "uikit/View.h"

#include <vector>

namespace tavelin {

View SettingsOverviewGrid(const std::vector<SettingsOverviewItem>& items);

} // namespace tavelin
