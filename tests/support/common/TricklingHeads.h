// Clients that hold a server's connections as a program that means to hold it down would: each sends the head of its
// request a byte at a time, or a little at a time after a whole head, and connects again whenever it is cut off.
#pragma once

#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace tavelin::test {

/// Lets this process hold thousands of connections.
void openAsManyFilesAsAllowed();

/// The whole head of a request to open the backend's realtime stream, with the key that lets it in, for an install of
/// its own when one is named.
QByteArray streamOpening(const QString& publishableKey, const QString& installID = {});
/// A client's ping, which the server answers with a pong: all that passes on a stream that is only held.
extern const QByteArray pingFrame;
/// A client's small event, which the server reads and answers as a stream of the program's would be.
extern const QByteArray eventFrame;

class TricklingHeads {
public:
    /// Each connection to the loopback port gains a byte at every beat, for as long as this lives. It sends `opening`
    /// whole as soon as it connects, before the rest: a head that is refused at once holds a connection too. With
    /// `eachBeat`, a connection sends that at every beat in place of the next byte of an unfinished head.
    TricklingHeads(quint16 port, int count, std::chrono::milliseconds beat, QByteArray opening = {},
                   QByteArray eachBeat = {});
    /// Each connection sends an opening of its own, by its index, whenever it connects.
    TricklingHeads(quint16 port, int count, std::chrono::milliseconds beat,
                   std::function<QByteArray(std::size_t)> openingOf, QByteArray eachBeat);
    TricklingHeads(const TricklingHeads&) = delete;
    TricklingHeads& operator=(const TricklingHeads&) = delete;
    ~TricklingHeads();

    int connected() const;
    /// How often one was cut off, or refused, and came again.
    int reconnections() const { return m_reconnections; }
    /// How many were told that their request did not arrive in time.
    int timedOut() const { return m_timedOut; }

private:
    struct Head {
        std::unique_ptr<QTcpSocket> socket;
        QByteArray opening;
        qsizetype sent = 0;
    };

    void connect(Head& head);
    void beat();

    quint16 m_port;
    QByteArray m_eachBeat;
    std::vector<Head> m_heads;
    QTimer m_beat;
    int m_reconnections = 0;
    int m_timedOut = 0;
};

} // namespace tavelin::test
