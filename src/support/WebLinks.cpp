/*
 * Opens the account page below the build's web address, and puts a translated prefix before a
 * preview's source.
 */
#include "support/WebLinks.h"

#include "desktop/Applications.h"
#include "model/L10n.h"

namespace tavelin {

void openAccountWebPage(Workspace& workspace, const BuildValues& build)
{
    openURLString(workspace, build.webURL + "/account");
}

QString previewSourceLabel(const QString& source)
{
    return L10n::text("当前预览来源：", "Current preview source: ") + source;
}

} // namespace tavelin
