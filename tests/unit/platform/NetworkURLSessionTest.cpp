/*
 * Sends real requests to local scripted servers and checks the results, the limits and the
 * redirect rules of the HTTP session. Network traffic runs in real time and is awaited with
 * waitUntil(), while timeouts run on the manual scheduler and pass when a test advances it. Tests
 * therefore wait for the traffic first and advance the clock afterwards. Completions are collected
 * in the fixture's results, so a missing or repeated one can be seen.
 */
#include "platform/NetworkURLSession.h"

#include "support/common/ManualScheduler.h"
#include "support/common/ScriptedServer.h"
#include "support/common/Testing.h"

namespace tavelin::test {
namespace {

using Kind = TransportError::Kind;
using Call = ScriptedServer::Call;

struct Http : testing::Test {
    ManualScheduler scheduler;
    ScriptedServer server;
    NetworkURLSession session{scheduler, URLSessionConfiguration::shared()};
    std::vector<HttpResult> results;

    // The returned handle controls the request: dropping it cancels, and detach() lets the request
    // run without it.
    Cancellable start(HttpRequest request)
    {
        return session.send(std::move(request), [this](HttpResult result) { results.push_back(std::move(result)); });
    }

    HttpResult fetch(HttpRequest request)
    {
        results.clear();
        start(std::move(request)).detach();
        // Callers may rely on the completion coming after send() has returned.
        EXPECT_TRUE(results.empty()) << "completed inside the call";
        EXPECT_TRUE(waitUntil([&] { return !results.empty(); }));
        // Goes well past the timeouts. One that was still armed after the completion would add a
        // second result.
        scheduler.advance(2min);
        EXPECT_EQ(results.size(), 1);
        return results.at(0);
    }

    QUrl at(const QString& path) const { return {server.address() + path}; }
};

TEST_F(Http, HandsUpTheStatusAndBodyOfAnyAnswer)
{
    for (const int status : {200, 400, 401, 402, 404, 500, 503}) {
        server.on("/x", [&](const Call& call) { call.answer(status, call.body + "!", {{"X-Note", "n"}}); });
        const HttpResult result = fetch({.method = "POST", .url = at("/x"), .body = "hello"});
        // An error status is still an answer, so it arrives as a result with a body and not as a
        // transport error.
        ASSERT_TRUE(result) << status;
        EXPECT_EQ(result->status, status);
        EXPECT_EQ(result->body, "hello!");
        // Sent as "X-Note" but found in lower case, the form in which header names are stored.
        EXPECT_EQ(result->headers.at("x-note"), "n");
    }
}

TEST_F(Http, ReportsBrokenTransfersAndRefusesUnsafeAddresses)
{
    const ScriptedServer impostor(ScriptedServer::Security::untrustedCertificate);
    server.on("/half", [](const Call& call) { call.answerHalf("0123456789"); });
    server.on("/cut", [](const Call& call) { call.cut(); });
    const std::pair<QUrl, Kind> cases[] = {{at("/half"), Kind::connectionLost},
                                           {at("/cut"), Kind::connectionLost},
                                           {QUrl(ScriptedServer().address()), Kind::unreachable},
                                           {QUrl(impostor.address()), Kind::untrusted},
                                           {QUrl("http://example.com/"), Kind::badAddress},
                                           {QUrl("https://api.example.invalid/"), Kind::badAddress},
                                           {QUrl("file:///etc/passwd"), Kind::badAddress}};
    for (const auto& [url, kind] : cases) {
        const HttpResult result = fetch({.url = url});
        ASSERT_FALSE(result) << url.toString();
        EXPECT_EQ(result.error().kind, kind) << url.toString();
    }
    // The certificate is refused during the handshake, before any request is sent.
    EXPECT_TRUE(impostor.calls().empty());
}

TEST_F(Http, SilenceTimesOut)
{
    server.on("/stall", [](const Call&) {});
    start({.url = at("/stall")}).detach();
    // Makes sure that the request has arrived, so the silence that follows is the server's.
    ASSERT_TRUE(waitUntil([&] { return !server.calls().empty(); }));
    scheduler.advance(29s);
    EXPECT_TRUE(results.empty());
    // The 30th second without data ends the request.
    scheduler.advance(1s);
    EXPECT_EQ(results.at(0).error().kind, Kind::timedOut);
}

TEST_F(Http, ATrickleEndsAtTheLimitOfTheWholeTransfer)
{
    server.on("/slow",
              [](const Call& call) { call.socket->write("HTTP/1.1 200 OK\r\nContent-Length: 99999\r\n\r\n"); });
    int reports = 0;
    start({.url = at("/slow"), .onProgress = [&](auto, auto) { ++reports; }}).detach();
    ASSERT_TRUE(waitUntil([&] { return !server.calls().empty(); }));
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(results.empty());
        const int before = reports;
        // A byte has to be reported as received before the clock moves on, since it is what ends
        // the silence.
        ASSERT_TRUE(waitUntil([&] { return server.calls()[0].socket->write("x") && reports > before; }));
        // 20 seconds stay below the 30 allowed for silence, so that limit cannot be the cause. The
        // transfer is still running after 40 seconds and must have ended after 60.
        scheduler.advance(20s);
    }
    EXPECT_EQ(results.at(0).error().kind, Kind::timedOut);
}

TEST_F(Http, CredentialsStayWithTheirOrigin)
{
    ScriptedServer other;
    other.on("/there", 200, "moved");
    server.on("/first", [](const Call& call) { call.answer(307, {}, {{"Location", "/second"}}); });
    // The first redirect stays on the same server, and this one leads to another port, which is
    // another origin.
    server.on("/second", [&](const Call& call) {
        call.answer(307, {}, {{"Location", other.address().toUtf8() + "/there"}});
    });

    EXPECT_EQ(fetch({.url = at("/first"), .headers = {{"Authorization", "secret"}}}).value().body, "moved");
    // The second call on this server is the redirected one, and it still carries the header.
    EXPECT_TRUE(server.calls().at(1).headers.contains("authorization"));
    EXPECT_FALSE(other.calls().at(0).headers.contains("authorization"));

    // A 307 repeats the method and the body, so following it would hand the body to the other
    // origin. The request fails instead, and the other server still counts one call.
    EXPECT_FALSE(fetch({.method = "POST", .url = at("/first"), .body = "password"}));
    EXPECT_EQ(other.calls().size(), 1);
}

TEST_F(Http, OpensSixConnectionsToAHostAndForgetsCancelledRequests)
{
    server.on("/stall", [](const Call&) {});
    std::vector<Cancellable> requests;
    for (int count = 0; count < 7; ++count)
        requests.push_back(start({.method = "POST", .url = at("/stall"), .body = "x"}));
    ASSERT_TRUE(waitUntil([&] { return server.calls().size() >= 6; }));
    // Gives the seventh request time to appear. It must wait until one of the six connections is
    // free.
    EXPECT_FALSE(waitUntil([&] { return server.calls().size() > 6; }, 100ms));
    server.calls()[0].answer(200, {});
    ASSERT_TRUE(waitUntil([&] { return server.calls().size() == 7 && results.size() == 1; }));

    // Dropping the handles cancels the six open requests. Two minutes later none of them has
    // reported a timeout.
    requests.clear();
    scheduler.advance(2min);
    EXPECT_EQ(results.size(), 1);
}

} // namespace
} // namespace tavelin::test
