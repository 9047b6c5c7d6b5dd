#include "support/Relaunch.h"

#include <QCoreApplication>

namespace tavelin {

bool relaunchApplication(Workspace& workspace, const BuildValues& build, const Callback<>& terminate)
{
    // The process and the path travel as arguments, so the shell never reads them as code.
    constexpr auto script = R"(while kill -0 "$1" 2>/dev/null; do sleep 0.1; done; exec "$2")";
    const QString process = QString::number(QCoreApplication::applicationPid());
    if (!workspace.launch("/bin/sh", {"-c", script, "relaunch", process, build.executablePath}))
        return false;
    notify(terminate);
    return true;
}

} // namespace tavelin
