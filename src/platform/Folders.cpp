#include "platform/Folders.h"

#include <QDir>
#include <QStandardPaths>

namespace tavelin {

Folders Folders::ofCurrentUser()
{
    return {.home = QDir::homePath(),
            .configuration = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
            .applicationSupport = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            .temporary = QDir::tempPath()};
}

Folders Folders::below(const QString& root)
{
    return {.home = root, .configuration = root + "/config", .applicationSupport = root + "/data", .temporary = root};
}

} // namespace tavelin
