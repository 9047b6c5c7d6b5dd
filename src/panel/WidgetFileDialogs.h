// File dialogs from Qt, which are the desktop's own where it provides them. Each is modal, over the active window.
#pragma once

#include "platform/FileDialogs.h"

namespace tavelin {

class WidgetFileDialogs final : public FileDialogs {
public:
    void chooseFileToOpen(const FileRequest& request, Callback<QString> completion) override;
    void chooseFileToSave(const FileRequest& request, Callback<QString> completion) override;
};

} // namespace tavelin
