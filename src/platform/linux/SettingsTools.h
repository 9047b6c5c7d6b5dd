// Which program shows which settings. Every desktop has its own.
#pragma once

#include "platform/Workspace.h"

namespace tavelin {

/// Commands to try in turn, each a program and its arguments. The desktop is a value of `XDG_CURRENT_DESKTOP`.
std::vector<QStringList> settingsCommands(SystemSettingsPane pane, const QString& desktop);

} // namespace tavelin
