// The words of every alert and confirmation: a heading, and under it the explanation.
#pragma once

#include "uikit/View.h"

namespace tavelin {

View AlertText(const QString& title, const QString& message);

} // namespace tavelin
