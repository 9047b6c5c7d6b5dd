// The ways from the application to pages of the web.
#pragma once

#include "platform/BuildValues.h"
#include "platform/Workspace.h"

#include <QString>

namespace tavelin {

void openAccountWebPage(Workspace& workspace, const BuildValues& build);

/// The header line of the sheet that previews a page.
QString previewSourceLabel(const QString& source);

} // namespace tavelin
