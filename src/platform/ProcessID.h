// The number by which windows, clipboards and accessible elements are traced to their application.
#pragma once

#include <QtGlobal>

namespace tavelin {

using ProcessID = qint64;

inline constexpr ProcessID unknownProcess = 0;

} // namespace tavelin
