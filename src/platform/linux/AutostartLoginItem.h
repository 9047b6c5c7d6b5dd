// Launch at login as a desktop file in the user's XDG autostart folder.
#pragma once

#include "platform/Folders.h"
#include "platform/LoginItem.h"

namespace tavelin {

class AutostartLoginItem final : public LoginItem {
public:
    AutostartLoginItem(const Folders& folders, QString executablePath);

    std::expected<void, QString> registerLoginItem(bool enabled) override;

private:
    QString m_entryPath;
    QString m_executablePath;
};

} // namespace tavelin
