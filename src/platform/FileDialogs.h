// Asks the user for one file.
#pragma once

#include "base/Callback.h"

#include <QStringList>

namespace tavelin {

/// Whatever is empty is left to the system.
struct FileRequest {
    QString title;
    QString confirmText;
    QString folder;
    QString proposedName;
    QStringList namePatterns; ///< Such as "*.csv".
};

/// Both return at once. The completion gets the path, and is dropped when the user cancels.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    virtual void chooseFileToOpen(const FileRequest& request, Callback<QString> completion) = 0;
    /// Asks before an existing file is chosen.
    virtual void chooseFileToSave(const FileRequest& request, Callback<QString> completion) = 0;
};

} // namespace tavelin
