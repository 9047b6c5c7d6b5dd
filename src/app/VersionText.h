// The version as the status menu and the About box show it.
#pragma once

#include <QString>

namespace tavelin {

struct BuildValues;

/// Such as "版本 1.4.2-dev (87)", in both interface languages.
QString versionItemText(const BuildValues& build);

} // namespace tavelin
