// Keeps the application to one instance for each user. A later launch hands its arguments to the first over a socket
// that only that user can reach.
#pragma once

#include "base/Callback.h"

#include <QFile>
#include <QLocalServer>
#include <QStringList>

#include <expected>

namespace tavelin {

class SingleInstance {
public:
    enum class Role { first, handedOver };

    /// Blocks until it is the first instance, or the first has taken the arguments. An instance that is quitting is
    /// waited for and succeeded. The error says why neither was possible; arguments too long for the first to take
    /// are refused at once.
    std::expected<Role, QString> claim(const QStringList& arguments);

    /// Raised in the first instance, with the arguments of a later launch.
    Callback<const QStringList&> onLaunch;

private:
    std::expected<Role, QString> listen(const QString& socketPath);
    void receive(QLocalSocket* caller);

    QFile
        m_lock; // The kernel releases it however the process ends. First, so that it is held until the socket is gone.
    QLocalServer m_server;
};

} // namespace tavelin
