// Keeps the application to one instance for each user. A later launch hands its arguments to the first over a socket
// that only that user can reach.
#pragma once

#include "base/Callback.h"
#include "platform/ConnectionAcceptor.h"

#include <QFile>
#include <QStringList>

#include <chrono>
#include <expected>
#include <memory>

class QLocalSocket;

namespace tavelin {

class SingleInstance {
public:
    enum class Role { first, handedOver };

    /// A caller that has not sent its arguments whole by then is cut off, however it trickles: a launch sends them at
    /// once, and one that says nothing must not keep a file of ours.
    static constexpr auto callerDeadline = std::chrono::seconds(5);

    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// Blocks until it is the first instance, or the first has taken the arguments. An instance that is quitting is
    /// waited for and succeeded. The error says why neither was possible; arguments too long for the first to take
    /// are refused at once.
    std::expected<Role, QString> claim(const QStringList& arguments);

    /// Raised in the first instance, with the arguments of a later launch.
    Callback<const QStringList&> onLaunch;

private:
    std::expected<Role, QString> listen(const QString& socketPath);
    void admit(int descriptor);
    void receive(QLocalSocket* caller);

    QFile
        m_lock; // The kernel releases it however the process ends. First, so that it is held until the socket is gone.
    QString m_socketPath;
    int m_listener = -1;
    std::unique_ptr<ConnectionAcceptor> m_acceptor; // Also the parent of the callers' connections.
};

} // namespace tavelin
