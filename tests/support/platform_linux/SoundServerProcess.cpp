/*
 * Finds the running server through its socket and takes its arguments from /proc, so that start
 * can repeat the command after a kill. The process id is read once, in the constructor; to signal
 * a server that start has launched, construct a new object.
 */
#include "support/platform_linux/SoundServerProcess.h"

#include "base/Files.h"
#include "base/Format.h"
#include "support/common/Programs.h"

#include <QScopeGuard>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace tavelin::test {
namespace {

pid_t listeningProcess()
{
    sockaddr_un address{AF_UNIX};
    qstrncpy(address.sun_path, qgetenv("PULSE_SERVER").sliced(qstrlen("unix:")).constData(), sizeof address.sun_path);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    const auto closing = qScopeGuard([=] { close(descriptor); });
    // For a connected Unix socket the kernel reports the process that listens at the other end.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0)
        throw std::runtime_error("no sound server is listening");
    return peer.pid;
}

} // namespace

SoundServerProcess::SoundServerProcess()
    : m_process(listeningProcess())
{
    // Each argument ends in a NUL. Dropping the last one avoids an empty extra argument: "a\0b\0"
    // gives {"a", "b"}, of which only "b" is kept.
    const QByteArrayList command = readFile(format("/proc/{}/cmdline", m_process)).value_or("").chopped(1).split('\0');
    for (const QByteArray& argument : command.sliced(1))
        m_arguments.append(QString::fromUtf8(argument));
}

void SoundServerProcess::sendSignal(int signal) const
{
    kill(m_process, signal);
}

void SoundServerProcess::start() const
{
    // The second "sh" fills $0, so "$@" is exactly m_arguments, with no further splitting.
    runProgram("sh", QStringList{"-c", R"(pulseaudio "$@" >/dev/null 2>&1 &)", "sh"} + m_arguments);
}

} // namespace tavelin::test
