// What a user waits for a refresh and a sign-in while another program sends sign-ins with a known e-mail and a wrong
// password, each of which hashes, and closes each connection at once without waiting for the answer.
#include "base/EventLoopScheduler.h"
#include "base/Json.h"
#include "bench/support/Measuring.h"
#include "platform/NetworkURLSession.h"
#include "support/common/LocalBackend.h"

#include <QTcpSocket>
#include <QTimer>

namespace tavelin::bench {
namespace {

constexpr int runs = 31;
/// Every few milliseconds, so that hundreds come while one sign-in is hashed.
constexpr int abandonedAtOnce = 20;

class Session {
public:
    explicit Session(const test::LocalBackend& backend)
        : m_backend(backend)
    {
    }

    /// Its status, and its body.
    std::pair<int, json::Value> post(const QString& path, const json::Value& body)
    {
        std::optional<HttpResult> answer;
        const Cancellable request = m_network.send({"POST",
                                                    QUrl(m_backend.address() + path),
                                                    {{"apikey", m_backend.publishableKey().toUtf8()}},
                                                    json::serialize(body)},
                                                   [&](const HttpResult& result) { answer = result; });
        EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }, 2min));
        const HttpResponse response = answer.value().value_or(HttpResponse());
        return {response.status, json::parse(response.body).value_or(json::Value())};
    }

private:
    const test::LocalBackend& m_backend;
    EventLoopScheduler m_scheduler;
    NetworkURLSession m_network{m_scheduler, URLSessionConfiguration::standard()};
};

TEST(SignInBench, RefreshAndSignInWhileSignInsAreAbandoned)
{
    test::LocalBackend backend;
    Session user(backend);
    const json::Value account = {{"email", "ann@example.com"}, {"password", "hunter22"}};
    json::Value session = user.post("/auth/v1/signup", account).second;

    const QByteArray wrong = R"({"email":"ann@example.com","password":"wrong-password"})";
    const QByteArray abandoned = "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "
        + backend.publishableKey().toUtf8() + "\r\nContent-Length: " + QByteArray::number(wrong.size()) + "\r\n\r\n"
        + wrong;
    int sent = 0;
    QTimer flood;
    QObject::connect(&flood, &QTimer::timeout, [&] {
        for (int index = 0; index < abandonedAtOnce; ++index) {
            auto* client = new QTcpSocket(&flood);
            QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            client->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(QUrl(backend.address()).port()));
            client->write(abandoned);
            client->disconnectFromHost();
            ++sent;
        }
    });
    flood.start(5ms);

    std::vector<double> refreshes;
    std::vector<double> signIns;
    for (int run = 0; run < runs; ++run) {
        refreshes.push_back(milliseconds([&] {
            auto [status, refreshed] =
                user.post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", session["refresh_token"]}});
            EXPECT_EQ(status, 200);
            session = refreshed;
        }));
        signIns.push_back(
            milliseconds([&] { EXPECT_EQ(user.post("/auth/v1/token?grant_type=password", account).first, 200); }));
    }
    flood.stop();
    EXPECT_GT(sent, 1000);
    report(
        {.name = "backend: refresh while sign-ins are sent and abandoned", .value = median(refreshes), .target = 300});
    report({.name = "backend: sign-in while sign-ins are sent and abandoned", .value = median(signIns), .target = 600});
}

} // namespace
} // namespace tavelin::bench
