#include "platform/ConnectionAcceptor.h"

#include <QTimer>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace tavelin {
namespace {

using namespace std::chrono_literals;

/// Enough for a burst of clients without keeping the one after it from its turn.
constexpr int connectionsAtOneTurn = 64;
/// While the system has no file for another connection, the listener would be ready again at once.
constexpr auto pauseWhileOutOfFiles = 100ms;
/// Files held back, and let go when there are none left, so that the rest of the program still gets its own.
constexpr std::size_t reservedFiles = 4;

} // namespace

ConnectionAcceptor::ConnectionAcceptor(qintptr listener, std::function<void(int descriptor)> admit, QObject* parent)
    : QObject(parent)
    , m_listener(fcntl(static_cast<int>(listener), F_DUPFD_CLOEXEC, 0))
    , m_waiting(m_listener, QSocketNotifier::Read)
    , m_admit(std::move(admit))
{
    takeReserve();
    connect(&m_waiting, &QSocketNotifier::activated, this, &ConnectionAcceptor::acceptWaiting);
}

ConnectionAcceptor::~ConnectionAcceptor()
{
    letReserveGo();
    m_waiting.setEnabled(false);
    if (m_listener >= 0)
        ::close(m_listener);
}

void ConnectionAcceptor::takeReserve()
{
    while (m_reserve.size() < reservedFiles) {
        const int file = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return;
        m_reserve.push_back(file);
    }
}

void ConnectionAcceptor::letReserveGo()
{
    for (const int file : std::exchange(m_reserve, {}))
        ::close(file);
}

void ConnectionAcceptor::acceptWaiting()
{
    for (int turn = 0; turn < connectionsAtOneTurn; ++turn) {
        const int descriptor = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor >= 0) {
            m_admit(descriptor);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            letReserveGo();
            m_waiting.setEnabled(false);
            QTimer::singleShot(pauseWhileOutOfFiles, this, [this] {
                m_waiting.setEnabled(true);
                takeReserve();
            });
        }
        return;
    }
}

} // namespace tavelin
