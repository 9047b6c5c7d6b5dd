#include "support/common/TricklingHeads.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace tavelin::test {
namespace {

/// Long enough that it is never finished, however slow the server's deadline.
const QByteArray unfinishedHead = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + QByteArray(16 << 10, 'x');

} // namespace

const QByteArray pingFrame("\x89\x80\0\0\0\0", 6);
// A text frame, masked with a mask that leaves its payload as it is.
const QByteArray eventFrame = QByteArray("\x81\x99\0\0\0\0", 6) + R"({"type":"session.update"})";

QByteArray streamOpening(const QString& publishableKey, const QString& installID)
{
    return "GET /functions/v1/realtime-asr HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\napikey: "
        + publishableKey.toUtf8() + "\r\n"
        + (installID.isEmpty() ? QByteArray() : "x-tavelin-install-id: " + installID.toUtf8() + "\r\n") + "\r\n";
}

void openAsManyFilesAsAllowed()
{
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    files.rlim_cur = files.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
}

TricklingHeads::TricklingHeads(quint16 port, int count, std::chrono::milliseconds beat, QByteArray opening,
                               QByteArray eachBeat)
    : TricklingHeads(
        port, count, beat, [opening = std::move(opening)](std::size_t) { return opening; }, std::move(eachBeat))
{
}

TricklingHeads::TricklingHeads(quint16 port, int count, std::chrono::milliseconds beat,
                               std::function<QByteArray(std::size_t)> openingOf, QByteArray eachBeat)
    : m_port(port)
    , m_eachBeat(std::move(eachBeat))
    , m_heads(static_cast<std::size_t>(count))
{
    for (std::size_t index = 0; index < m_heads.size(); ++index) {
        Head& head = m_heads[index];
        head.opening = openingOf(index);
        head.socket = std::make_unique<QTcpSocket>();
        QTcpSocket& socket = *head.socket;
        QObject::connect(&socket, &QTcpSocket::readyRead, [this, &socket] {
            if (socket.readAll().contains(" 408 "))
                ++m_timedOut;
        });
        // Queued, so that the socket has finished closing before it opens again.
        QObject::connect(
            &socket, &QTcpSocket::stateChanged, &socket,
            [this, &head] {
                if (head.socket->state() == QAbstractSocket::UnconnectedState) {
                    ++m_reconnections;
                    connect(head);
                }
            },
            Qt::QueuedConnection);
        connect(head);
    }
    QObject::connect(&m_beat, &QTimer::timeout, [this] { this->beat(); });
    m_beat.start(beat);
}

TricklingHeads::~TricklingHeads()
{
    for (Head& head : m_heads)
        head.socket->disconnect();
}

int TricklingHeads::connected() const
{
    return static_cast<int>(std::ranges::count_if(
        m_heads, [](const Head& head) { return head.socket->state() == QAbstractSocket::ConnectedState; }));
}

void TricklingHeads::connect(Head& head)
{
    head.sent = 0;
    head.socket->connectToHost(QHostAddress::LocalHost, m_port);
    head.socket->write(head.opening);
}

void TricklingHeads::beat()
{
    for (Head& head : m_heads) {
        if (head.socket->state() != QAbstractSocket::ConnectedState)
            continue;
        if (!m_eachBeat.isEmpty())
            head.socket->write(m_eachBeat);
        else if (head.sent < unfinishedHead.size())
            head.sent += head.socket->write(unfinishedHead.sliced(head.sent, 1));
    }
}

} // namespace tavelin::test
