// One record of the history list: when, where to, and what.
#pragma once

#include "uikit/View.h"

namespace tavelin {

struct HistoryRowFields {
    QString time;
    QString appName;
    QString text;
    /// The last row of a group has no separator.
    bool last = false;
    Callback<> onCopy;
    Callback<> onDelete;
};
View HistoryRow(const HistoryRowFields& row);

} // namespace tavelin
