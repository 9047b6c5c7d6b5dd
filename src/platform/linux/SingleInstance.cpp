#include "platform/linux/SingleInstance.h"

#include "base/Format.h"
#include "base/Json.h"
#include "platform/BuildValues.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace tavelin {
namespace {

using namespace std::chrono_literals;

constexpr auto patience = 20s;
constexpr auto retryPause = 20ms;
constexpr qint64 longestMessage = 1 << 20;
/// Launches that the system keeps waiting while a burst of callers is let in, rather than make them try again.
constexpr int waitingCallers = 128;

bool belongsToThisUser(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == getuid();
}

/// Any answer means that the message was taken.
bool handOver(const QString& socketPath, const QByteArray& message, const QDeadlineTimer& deadline)
{
    QLocalSocket first;
    first.connectToServer(socketPath);
    if (!first.waitForConnected(static_cast<int>(deadline.remainingTime())) || !belongsToThisUser(first))
        return false;
    first.write(message);
    return first.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
}

} // namespace

std::expected<SingleInstance::Role, QString> SingleInstance::claim(const QStringList& arguments)
{
    // Qt gives this folder only when it is the user's own and closed to others.
    const QString runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeFolder.isEmpty())
        return std::unexpected("there is no private runtime folder: check XDG_RUNTIME_DIR");

    const QString stem = format("{}/{}", runtimeFolder, releaseBundleIdentifier);
    m_lock.setFileName(stem + ".lock");
    if (!m_lock.open(QIODevice::ReadWrite, QFile::ReadOwner | QFile::WriteOwner))
        return std::unexpected(format("cannot open {}: {}", m_lock.fileName(), m_lock.errorString()));

    const QString socketPath = stem + ".socket";
    const QByteArray message = json::encode(arguments) + '\n'; // One line of JSON.
    for (const QDeadlineTimer deadline(patience); !deadline.hasExpired(); std::this_thread::sleep_for(retryPause)) {
        if (flock(m_lock.handle(), LOCK_EX | LOCK_NB) == 0)
            return listen(socketPath);
        // The first would hang up on it, again and again until we gave up.
        if (message.size() > longestMessage) {
            return std::unexpected(
                format("the arguments are too long to hand to the running instance: {} bytes, at most {}",
                       message.size(), longestMessage));
        }
        if (handOver(socketPath, message, deadline))
            return Role::handedOver;
    }
    return std::unexpected("it is running already, but does not answer");
}

SingleInstance::~SingleInstance()
{
    if (m_listener < 0)
        return;
    m_acceptor.reset();
    ::close(m_listener);
    ::unlink(QFile::encodeName(m_socketPath).constData());
}

std::expected<SingleInstance::Role, QString> SingleInstance::listen(const QString& socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return std::unexpected(format("cannot listen on {}: the path is too long for a socket", socketPath));
    std::memcpy(address.sun_path, path.constData(), path.size());

    ::unlink(path.constData()); // That of an instance that was killed.
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The folder is closed to others already; the socket is too, whatever the umask says.
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(m_listener, waitingCallers) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        if (m_listener >= 0)
            ::close(std::exchange(m_listener, -1));
        return std::unexpected(format("cannot listen on {}: {}", socketPath, reason));
    }
    m_socketPath = socketPath;
    // Accepting by hand: a local server of Qt's stops listening for good when the process has no file to spare.
    m_acceptor = std::make_unique<ConnectionAcceptor>(
        m_listener, [this](int descriptor) { admit(descriptor); }, nullptr);
    return Role::first;
}

void SingleInstance::admit(int descriptor)
{
    auto* caller = new QLocalSocket(m_acceptor.get());
    if (!caller->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete caller;
        return;
    }
    QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
    QObject::connect(caller, &QLocalSocket::readyRead, caller, [this, caller] { receive(caller); });
    QTimer::singleShot(callerDeadline, caller, [caller] {
        caller->abort();
        caller->deleteLater();
    });
}

void SingleInstance::receive(QLocalSocket* caller)
{
    if (!belongsToThisUser(*caller) || caller->bytesAvailable() > longestMessage) {
        caller->abort();
        return;
    }
    if (!caller->canReadLine())
        return;

    const auto arguments = json::decode<QStringList>(caller->readLine());
    if (arguments) {
        caller->write("\n");
        caller->flush();
    }
    caller->disconnectFromServer();
    if (arguments)
        notify(onLaunch, *arguments);
}

} // namespace tavelin
