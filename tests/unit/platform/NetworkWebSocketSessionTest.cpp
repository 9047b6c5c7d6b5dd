/*
 * Connects the WebSocket session to a local Qt server and checks sending, receiving, closing,
 * timeouts and refused connections. open() sends two texts before the connection can exist,
 * connect() waits until the peer has heard them, and hasEnded() waits for the end. Messages,
 * endings and send results are gathered in the fixture, where a test compares them whole. Timeouts
 * follow the manual scheduler, while the traffic runs in real time.
 */
#include "platform/NetworkWebSocketSession.h"

#include "base/Format.h"
#include "support/common/ManualScheduler.h"
#include "support/common/ScriptedServer.h"
#include "support/common/Testing.h"

#include <QWebSocket>
#include <QWebSocketServer>

namespace tavelin::test {
namespace {

using testing::ElementsAre;
using Kind = TransportError::Kind;

struct WebSockets : testing::Test {
    ManualScheduler scheduler;
    NetworkWebSocketSession session{scheduler};
    QWebSocketServer server{"test", QWebSocketServer::NonSecureMode};
    QWebSocket* peer = nullptr;
    QStringList heardByPeer;

    QByteArrayList messages;
    std::vector<Kind> endings;
    std::vector<bool> sendResults;

    WebSockets()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            // The server does not own the connections it hands out. As its child, the peer is
            // deleted along with it.
            peer->setParent(&server);
            QObject::connect(peer, &QWebSocket::textMessageReceived, [this](QString text) { heardByPeer += text; });
        });
    }

    std::unique_ptr<WebSocket> open(const QString& address)
    {
        // Starts a fresh record for this socket. Messages are left alone, so they add up over
        // several connections in a test.
        endings.clear();
        sendResults.clear();
        auto socket = session.open({
            .url = address,
            .headers = {{"apikey", "key"}},
            .onMessage = [this](const QByteArray& message) { messages.append(message); },
            .onEnded = [this](const TransportError& error) { endings.push_back(error.kind); },
        });
        for (const char* text : {"first", "第二"})
            socket->send(text,
                         [this](const WebSocketSendResult& result) { sendResults.push_back(result.has_value()); });
        return socket;
    }

    std::unique_ptr<WebSocket> connect()
    {
        heardByPeer.clear();
        auto socket = open(format("ws://127.0.0.1:{}/asr", server.serverPort()));
        EXPECT_TRUE(waitUntil([&] { return heardByPeer.size() == 2 && sendResults.size() == 2; }));
        return socket;
    }

    bool hasEnded()
    {
        const bool ended = waitUntil([&] { return !endings.empty(); });
        // Allows further endings to arrive, so that a comparison with one ending also proves there
        // was no second.
        settle();
        return ended;
    }
};

TEST_F(WebSockets, CarryEarlySendsOutAndEveryMessageBackBeforeTheEnd)
{
    const auto socket = connect();
    EXPECT_THAT(heardByPeer, ElementsAre("first", "第二"));
    EXPECT_THAT(sendResults, ElementsAre(true, true));
    EXPECT_EQ(peer->request().rawHeader("apikey"), "key");

    peer->sendTextMessage("你好");
    // This byte is not valid UTF-8, so it shows that binary messages are passed on unchanged.
    peer->sendBinaryMessage("\xFF");
    peer->close();
    ASSERT_TRUE(hasEnded());
    EXPECT_THAT(messages, ElementsAre("你好", "\xFF"));
    // The peer's close is reported as a lost connection, after both messages have been handed
    // over.
    EXPECT_THAT(endings, ElementsAre(Kind::connectionLost));
}

TEST_F(WebSockets, TellThePeerWhyTheyCloseAndThenStaySilent)
{
    for (const int code : {1000, 1001}) {
        auto socket = connect();
        // Sent before our side closes, but no events are processed in between, so the message is
        // still unread at that moment.
        peer->sendTextMessage("too late");
        if (code == 1000)
            socket->close(WebSocketCloseCode::normal);
        // Destroying an open socket tells the peer 1001, "going away". After the explicit close()
        // the code stays 1000.
        socket.reset();
        ASSERT_TRUE(waitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(peer->closeCode(), code);
    }
    settle();
    // An end that the owner asked for is not reported back to it.
    EXPECT_TRUE(messages.empty() && endings.empty());
}

TEST_F(WebSockets, EndAfterThirtySecondsOfSilence)
{
    const auto socket = connect();
    scheduler.advance(29s);
    peer->sendTextMessage("alive");
    ASSERT_TRUE(waitUntil([&] { return !messages.empty(); }));
    // The message restarted the count: 58 seconds have passed since the connection was made, but
    // 29 since the last sign of life.
    scheduler.advance(29s);
    EXPECT_TRUE(endings.empty());
    scheduler.advance(1s);
    EXPECT_THAT(endings, ElementsAre(Kind::timedOut));
}

TEST_F(WebSockets, AConnectionThatCannotBeMadeEndsOnceAndFailsItsSends)
{
    ScriptedServer refusing;
    refusing.on("/asr", 401, "{}");
    const ScriptedServer impostor(ScriptedServer::Security::untrustedCertificate);
    const std::map<QString, Kind> addresses{
        {"ws://api.tavelin.app/asr", Kind::badAddress},
        {"ws://127.0.0.1:1/asr", Kind::unreachable},
        {refusing.address().replace("http", "ws") + "/asr", Kind::unreachable},
        {impostor.address().replace("http", "ws") + "/asr", Kind::untrusted},
    };
    for (const auto& [address, kind] : addresses) {
        const auto socket = open(address);
        ASSERT_TRUE(hasEnded()) << address;
        EXPECT_THAT(endings, ElementsAre(kind)) << address;
        // The two texts queued in open() must be reported as failed, or their sender would wait
        // for good.
        EXPECT_THAT(sendResults, ElementsAre(false, false));
    }
    EXPECT_TRUE(impostor.calls().empty());
}

} // namespace
} // namespace tavelin::test
