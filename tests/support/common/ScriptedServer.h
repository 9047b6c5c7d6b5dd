// A real HTTP server on loopback that answers, or misbehaves, as the test tells it to.
#pragma once

#include "platform/URLSession.h"

#include <QPointer>
#include <QTcpSocket>

#include <deque>
#include <memory>

class QTcpServer;

namespace tavelin::test {

class ScriptedServer {
public:
    /// A received request. Leaving it unanswered is a stall; a copy may answer later.
    struct Call {
        QByteArray method;
        QUrl url;
        HttpHeaders headers; ///< Names in lower case.
        QByteArray body;
        QPointer<QTcpSocket> socket;

        void answer(int status, const QByteArray& content, const HttpHeaders& extraHeaders = {}) const;
        /// Announces the whole content, sends half of it and closes the connection.
        void answerHalf(const QByteArray& content) const;
        void cut() const;
    };

    enum class Security { plain, untrustedCertificate };

    explicit ScriptedServer(Security security = Security::plain);
    ~ScriptedServer();

    /// Handles the paths that end so, in place of an earlier handler for them. Any other path gets 404.
    void on(const QString& pathEnd, Callback<const Call&> handler);
    void on(const QString& pathEnd, int status, const QByteArray& content);

    /// Such as "http://127.0.0.1:40123".
    QString address() const;
    const std::deque<Call>& calls() const { return m_calls; }

private:
    void serve(QTcpSocket* socket);
    void dispatch(Call call);

    Security m_security;
    std::map<QString, Callback<const Call&>> m_handlers;
    std::deque<Call> m_calls;
    std::unique_ptr<QTcpServer> m_server;
};

} // namespace tavelin::test
