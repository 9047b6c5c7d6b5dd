#include "support/common/LocalBackend.h"

#include "base/EventLoopScheduler.h"
#include "base/Files.h"
#include "base/Json.h"
#include "model/Wav.h"
#include "platform/NetworkURLSession.h"
#include "support/common/ScriptedServer.h"
#include "support/common/Testing.h"
#include "support/common/TricklingHeads.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QtEndian>
#include <csignal>
#include <netinet/in.h>
#include <opus.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <thread>

// The two compilers announce the address sanitizer in different ways.
#ifndef __has_feature
#define __has_feature(name) 0
#endif

namespace tavelin::test {
namespace {

using testing::HasSubstr;

const QByteArray rowID = "0B0E8C1A-0000-4000-8000-000000000001";

QByteArray speech(const QString& name)
{
    return readFile("/usr/share/pocketsphinx/test/data/" + name).value();
}

/// A recording as the program uploads it to be recognised.
QByteArray recognitionForm(const QByteArray& pcm)
{
    std::vector<float> samples(static_cast<std::size_t>(pcm.size() / 2));
    for (std::size_t index = 0; index < samples.size(); ++index)
        samples[index] = static_cast<float>(qFromLittleEndian<qint16>(pcm.constData() + 2 * index)) / 32768.0F;
    return "--B\r\nContent-Disposition: form-data; name=\"audio\"; filename=\"a.wav\"\r\nContent-Type: "
           "audio/wav\r\n\r\n"
        + makeWav(samples, SampleConversion::rounding) + "\r\n--B--\r\n";
}

QByteArray processing(const QByteArray& action, const QByteArray& members = {})
{
    return R"({"action":")" + action + R"(","rawText":"um hello there","rewriteMode":"shortReply",)"
        + R"("activeApp":{"name":"Editor"},"dictionaryTerms":[])" + members + "}";
}

QByteArray chatAnswer(const std::string& content)
{
    return json::serialize(
        {{"id", "trace"}, {"choices", {{{"message", {{"content", content}}}}}}, {"usage", {{"total_tokens", 7}}}});
}

/// As the system counts them for that process.
struct ProcessUse {
    double cpuSeconds = 0;
    qint64 residentMiB = 0;
    qsizetype openFiles = 0;
    /// Of those files, its sockets alone: the engines open and close files of their own as they load.
    qsizetype sockets = 0;

    static ProcessUse of(qint64 processID)
    {
        const QString folder = "/proc/" + QString::number(processID);
        // The fields after the program's name, which may hold spaces: user and system time are the 12th and 13th.
        const QList<QByteArray> stat = readFile(folder + "/stat").value().split(')').last().trimmed().split(' ');
        const QByteArray status = readFile(folder + "/status").value();
        const qsizetype resident = status.indexOf("VmRSS:") + 6;
        return {.cpuSeconds = static_cast<double>(stat.at(11).toLongLong() + stat.at(12).toLongLong())
                    / static_cast<double>(sysconf(_SC_CLK_TCK)),
                .residentMiB =
                    status.mid(resident, status.indexOf("kB", resident) - resident).trimmed().toLongLong() / 1024,
                .openFiles = QDir(folder + "/fd").entryList(QDir::Files | QDir::System).size(),
                .sockets = std::ranges::count_if(
                    QDir(folder + "/fd").entryInfoList(QDir::Files | QDir::System),
                    [](const QFileInfo& file) { return file.symLinkTarget().contains("socket:"); })};
    }
};

/// What an address sanitizer's own bookkeeping adds beside what the server holds: the shadow of each page that its
/// buffers have touched, and the allocator's caches. Seen to reach 8 MiB where the server holds one.
/// And how many times longer the server takes over each byte it reads: some three times, seen as 440 ms where the
/// same round of reading takes 100 ms without the sanitizer, beside the other tests on a busy machine.
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
constexpr qint64 sanitizerGrowthMiB = 16;
constexpr qint64 sanitizerSlowdown = 3;
#else
constexpr qint64 sanitizerGrowthMiB = 0;
constexpr qint64 sanitizerSlowdown = 1;
#endif

/// An address sanitizer keeps freed memory for a while to catch late uses; what the server holds is measured here.
std::unique_ptr<LocalBackend> backendWhoseMemoryIsMeasured(const QStringList& options)
{
    const QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizerOptions + (sanitizerOptions.isEmpty() ? "" : ":") + "quarantine_size_mb=0");
    auto backend = std::make_unique<LocalBackend>(options);
    qputenv("ASAN_OPTIONS", sanitizerOptions);
    return backend;
}

/// Connections that have sent these bytes and then keep silent.
std::vector<std::unique_ptr<QTcpSocket>> silentClients(const LocalBackend& backend, int count, const QByteArray& sent)
{
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int index = 0; index < count; ++index) {
        auto& client = clients.emplace_back(std::make_unique<QTcpSocket>());
        client->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(QUrl(backend.address()).port()));
        client->write(sent);
    }
    return clients;
}

bool allClosed(const std::vector<std::unique_ptr<QTcpSocket>>& clients)
{
    return std::ranges::all_of(clients,
                               [](const auto& client) { return client->state() == QAbstractSocket::UnconnectedState; });
}

void pause(std::chrono::milliseconds time)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(waitUntil([&] { return timer.elapsed() >= time.count(); }));
}

class Client {
public:
    struct Answer {
        int status = 0;
        json::Value body;
        QByteArray text;
    };

    explicit Client(LocalBackend& backend)
        : m_backend(backend)
        , headers{{"apikey", backend.publishableKey().toUtf8()}, {"Prefer", "resolution=merge-duplicates"}}
    {
    }

    Answer call(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        std::optional<Answer> answer;
        const Cancellable request = send(method, path, body, [&](const Answer& got) { answer = got; });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, 2min));
        return answer.value_or(Answer());
    }

    /// Answers later, while the event loop turns.
    Cancellable send(const QByteArray& method, const QString& path, const QByteArray& body, Callback<Answer> done)
    {
        // Under a sanitizer the largest upsert keeps the backend silent for a minute or more.
        return m_session.send(
            {method, QUrl(m_backend.address() + path), headers, body, 5min}, [done](const HttpResult& got) {
                const HttpResponse response = got.value_or(HttpResponse());
                done({response.status, json::parse(response.body).value_or(json::Value()), response.body});
            });
    }

    /// The session, whose access token the client sends from now on.
    json::Value signUp(const QByteArray& email)
    {
        const Answer session = call("POST", "/auth/v1/signup", R"({"email":")" + email + R"(","password":"hunter22"})");
        signInWith(session.body);
        return session.body;
    }

    void signInWith(const json::Value& session)
    {
        headers["Authorization"] = "Bearer " + json::member<QString>(session, "access_token").value_or("").toUtf8();
    }

    Answer refresh(const json::Value& session)
    {
        return call("POST", "/auth/v1/token?grant_type=refresh_token",
                    json::serialize({{"refresh_token", session["refresh_token"]}}));
    }

    std::size_t rowCount(const QString& table) { return call("GET", table + "?select=id").body.size(); }

    /// The events that a stream of this audio gives, up to its end.
    std::vector<json::Value> stream(const QByteArray& pcm)
    {
        QWebSocket socket;
        std::vector<json::Value> events;
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [&](const QString& frame) { events.push_back(json::parse(frame.toUtf8()).value()); });
        QObject::connect(&socket, &QWebSocket::connected, [&] {
            for (qsizetype start = 0; start < pcm.size(); start += 3200) {
                socket.sendTextMessage(QString::fromLatin1(R"({"type":"input_audio_buffer.append","audio":")"
                                                           + pcm.mid(start, 3200).toBase64() + "\"}"));
            }
            socket.sendTextMessage(R"({"type":"session.finish"})");
        });
        socket.open(streamRequest());
        EXPECT_TRUE(waitUntil([&] { return !events.empty() && !events.back().contains("transcript"); }, 2min));
        return events;
    }

    QNetworkRequest streamRequest()
    {
        QNetworkRequest request(QUrl(m_backend.address().replace("http", "ws") + "/functions/v1/realtime-asr"));
        request.setRawHeader("apikey", headers["apikey"]);
        return request;
    }

private:
    LocalBackend& m_backend;
    EventLoopScheduler m_scheduler;
    NetworkURLSession m_session{m_scheduler, URLSessionConfiguration::standard()};

public:
    HttpHeaders headers;
};

TEST(LocalBackend, StreamsUtterancesThatJoinIntoTheSpokenTextAndCountsThem)
{
    LocalBackend backend({"--asr-quota", "5"});
    Client client(backend);
    const QByteArray pause(48'000, '\0');
    const auto events = client.stream(pause + speech("goforward.raw") + pause + speech("something.raw"));
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0]["transcript"], "go forward ten meters");
    EXPECT_EQ(events[1]["transcript"], " go somewhere and do something");
    EXPECT_EQ(events[2]["type"], "session.finished");

    const json::Value quota = client.call("GET", "/functions/v1/quota-status").body;
    EXPECT_EQ(quota["plan"], "anonymous");
    EXPECT_NEAR(quota["asr"]["used"].get<double>(), 8.8, 0.3);
    EXPECT_EQ(client.stream(pause).at(0)["error"]["message"], "quota_exceeded");
}

TEST(LocalBackend, KeepsEachUsersRowsToThemAndNoSecretInTheClear)
{
    LocalBackend backend;
    Client ann(backend);
    Client bob(backend);
    const QString table = "/rest/v1/personal_dictionary";
    EXPECT_EQ(ann.call("GET", table).status, 401);
    ann.signUp("ann@example.com");
    bob.signUp("bob@example.com");

    EXPECT_EQ(ann.call("POST", table, R"({"id":")" + rowID + R"(","term":"Ann's"})").status, 201);
    EXPECT_EQ(bob.call("GET", table).body.size(), 0);
    bob.call("POST", table, R"({"id":")" + rowID + R"(","term":"Bob's"})");
    EXPECT_EQ(bob.call("DELETE", table + "?id=eq." + QString::fromLatin1(rowID)).status, 204);
    EXPECT_EQ(bob.call("GET", table).body.size(), 0);

    backend.restart();
    EXPECT_EQ(ann.call("GET", table + "?select=term").body.dump(), R"([{"term":"Ann's"}])");
    for (const QFileInfo& file : QDir(backend.dataFolder()).entryInfoList(QDir::Files)) {
        const QByteArray bytes = readFile(file.filePath()).value();
        EXPECT_FALSE(bytes.contains("hunter22") || bytes.contains(ann.headers["Authorization"].mid(7)));
    }
}

TEST(LocalBackend, AnswersBadInputWithAClientErrorAndKeepsServing)
{
    LocalBackend backend;
    Client client(backend);
    client.signUp("ann@example.com");
    client.headers["Content-Type"] = "multipart/form-data; boundary=B";
    const auto form = [](const QByteArray& type, const QByteArray& audio) -> QByteArray {
        return "--B\r\nContent-Disposition: form-data; name=\"audio\"\r\nContent-Type: " + type + "\r\n\r\n" + audio
            + "\r\n--B--\r\n";
    };
    const std::tuple<const char*, QByteArray, int> cases[] = {
        {"/auth/v1/signup", "{", 400},
        {"/auth/v1/signup", R"({"email":"ann@example.com","password":"another"})", 422},
        {"/auth/v1/token?grant_type=password", R"({"email":"ann@example.com","password":1})", 400},
        {"/rest/v1/users", "{}", 404},
        {"/rest/v1/profiles", R"({"plan":"pro"})", 403},
        {"/rest/v1/dictation_history", "[1]", 400},
        {"/rest/v1/dictation_history", LocalBackend::bareRows(LocalBackend::largestUpsert + 1), 413},
        {"/functions/v1/process-dictation", processing("translate-text"), 400},
        {"/functions/v1/recognize-speech", "--B\r\n", 400},
        {"/functions/v1/recognize-speech", form("audio/wav", ""), 400},
        {"/functions/v1/recognize-speech", form("audio/wav", "RIFF....WAVEdata\xFF\xFF\xFF\xFF"), 415},
        {"/functions/v1/recognize-speech", form("audio/ogg", "OggS" + QByteArray(40, '\xFF')), 415},
        {"/functions/v1/recognize-speech", QByteArray(33 << 20, 'x'), 413},
    };
    for (const auto& [path, body, status] : cases)
        EXPECT_EQ(client.call("POST", path, body).status, status) << path << ' ' << body.left(60).toStdString();

    const std::pair<QByteArray, const char*> heads[] = {
        {"nonsense\r\n\r\n", " 400 "},
        {"GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + QByteArray(40 << 10, 'x') + "\r\n\r\n", " 431 "},
        // Before a byte of the body has come.
        {"POST /rest/v1/dictation_history HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + client.headers["apikey"]
             + "\r\nContent-Length: " + QByteArray::number(LocalBackend::largestUpsert + 1) + "\r\n\r\n",
         " 413 "},
    };
    for (const auto& [head, status] : heads) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(QUrl(backend.address()).port()));
        socket.write(head);
        ASSERT_TRUE(waitUntil([&] { return socket.canReadLine(); }));
        EXPECT_THAT(socket.readLine().toStdString(), HasSubstr(status));
    }

    const QByteArray tooLong = R"({"type":"input_audio_buffer.append","audio":")" + QByteArray(2 << 20, 'A') + "\"}";
    const std::pair<QByteArray, bool> frames[] = {{"nonsense", false}, {"\xFF{}", true}, {tooLong, false}};
    for (const auto& [frame, isBinary] : frames) {
        QWebSocket socket;
        std::vector<QString> events;
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [&](const QString& event) { events.push_back(event); });
        QObject::connect(&socket, &QWebSocket::connected, [&] {
            isBinary ? socket.sendBinaryMessage(frame) : socket.sendTextMessage(QString::fromLatin1(frame));
        });
        QNetworkRequest request(QUrl(backend.address().replace("http", "ws") + "/functions/v1/realtime-asr"));
        request.setRawHeader("apikey", client.headers["apikey"]);
        socket.open(request);
        EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
        if (frame == tooLong)
            EXPECT_EQ(socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
        else
            EXPECT_THAT(events,
                        testing::ElementsAre(QString(R"({"type":"error","error":{"message":"Malformed event."}})")));
    }

    client.headers["apikey"] = "wrong";
    EXPECT_EQ(client.call("GET", "/functions/v1/quota-status").status, 401);
    EXPECT_EQ(client.stream({}).at(0)["type"], "error");
    EXPECT_EQ(client.call("GET", "/health").status, 200);
}

TEST(LocalBackend, AnswersWhileThousandsOfClientsTrickleTheirHeadsAndClosesThemAtTheDeadline)
{
    openAsManyFilesAsAllowed();
    // The first heads' time begins long before the last is open when the machine is slow, so the deadline leaves
    // room for the opening as well as for the two seconds of calls.
    constexpr qint64 deadline = 6000;
    LocalBackend backend({"--head-deadline", QString::number(deadline / 1000)});
    Client client(backend);
    // Once a connection has been served, every later one is screened all the same.
    ASSERT_EQ(client.call("GET", "/health").status, 200);
    QElapsedTimer sinceOpening;
    sinceOpening.start();
    // A byte a second: never silent for as long as the deadline.
    const TricklingHeads heads(static_cast<quint16>(QUrl(backend.address()).port()), 2000, 1s);
    ASSERT_TRUE(waitUntil([&] { return heads.connected() == 2000; }));

    QElapsedTimer calling;
    calling.start();
    while (calling.elapsed() < 2000) {
        QElapsedTimer answering;
        answering.start();
        ASSERT_EQ(client.call("GET", "/health").status, 200);
        EXPECT_LT(answering.elapsed(), 1000);
    }
    ASSERT_LT(sinceOpening.elapsed(), deadline) << "the heads took too long to open for the deadline to be told apart";
    EXPECT_EQ(heads.reconnections(), 0);
    EXPECT_TRUE(waitUntil([&] { return heads.timedOut() >= 2000; }, 10s));
}

TEST(LocalBackend, ServesItsClientsWhileTrickledHeadsTakeEveryPlaceAndComeAgainWhenCutOff)
{
    openAsManyFilesAsAllowed();
    LocalBackend backend({"--head-deadline", "2"});
    // More than the backend lets in at once, so that the limit stays reached, also while the deadline cuts some off.
    constexpr int heldHeads = 4300;
    const TricklingHeads heads(static_cast<quint16>(QUrl(backend.address()).port()), heldHeads, 500ms);
    ASSERT_TRUE(waitUntil([&] { return heads.reconnections() > heldHeads; }, 60s));

    Client client(backend);
    EXPECT_EQ(client.call("GET", "/health").status, 200);
    const json::Value session = client.signUp("ann@example.com");
    EXPECT_TRUE(session.contains("access_token")) << session.dump();
    QElapsedTimer calling;
    calling.start();
    while (calling.elapsed() < 4000)
        ASSERT_EQ(client.call("GET", "/health").status, 200);
    EXPECT_EQ(
        client
            .call("POST", "/auth/v1/token?grant_type=password", R"({"email":"ann@example.com","password":"hunter22"})")
            .status,
        200);
}

TEST(LocalBackend, ServesItsClientsWhileTurnedAwayClientsTakeEveryPlaceAndComeAgainWhenCutOff)
{
    openAsManyFilesAsAllowed();
    // Room for some 140 connections at once.
    LocalBackend backend({}, 200);
    // Each is turned away at once and kept for a while to read why, and holds on; twice as many as there is room for.
    constexpr int turnedAway = 300;
    const TricklingHeads heads(static_cast<quint16>(QUrl(backend.address()).port()), turnedAway, 1s,
                               "nonsense\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return heads.reconnections() > turnedAway; }, 30s));

    Client client(backend);
    const json::Value session = client.signUp("ann@example.com");
    EXPECT_TRUE(session.contains("access_token")) << session.dump();
    QElapsedTimer calling;
    calling.start();
    while (calling.elapsed() < 3000)
        ASSERT_EQ(client.call("GET", "/health").status, 200);
}

TEST(LocalBackend, WaitsForFilesRatherThanSpinningWhenTheSystemHasNoneLeft)
{
    // Long enough that none is closed while the time is measured, after the first have been let in.
    LocalBackend backend({"--head-deadline", "4"});
    const rlimit few{64, 64};
    ASSERT_EQ(prlimit(static_cast<pid_t>(backend.processID()), RLIMIT_NOFILE, &few, nullptr), 0);
    const auto held = silentClients(backend, 100, {});
    pause(1000ms);

    const double before = ProcessUse::of(backend.processID()).cpuSeconds;
    pause(1000ms);
    // Spinning takes a whole core; waiting, a little even under a sanitizer on a busy machine.
    EXPECT_LT(ProcessUse::of(backend.processID()).cpuSeconds - before, 0.5);
    // Those that did get a file are closed at the deadline, and the rest are let in as files come free.
    EXPECT_TRUE(waitUntil([&] { return allClosed(held); }, 20s));
    EXPECT_EQ(Client(backend).call("GET", "/health").status, 200);
}

TEST(LocalBackend, KeepsItsMemoryBoundedWhateverClientsHoldBack)
{
    const auto measured = backendWhoseMemoryIsMeasured({"--body-deadline", "2"});
    LocalBackend& backend = *measured;
    const qint64 atStart = ProcessUse::of(backend.processID()).residentMiB;
    constexpr int clients = 20;
    constexpr qint64 bodySize = qint64{30} << 20;
    const QByteArray chunk(1 << 20, 'x');
    std::vector<std::unique_ptr<QTcpSocket>> senders = silentClients(
        backend, clients,
        "POST /functions/v1/recognize-speech HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "
            + backend.publishableKey().toUtf8() + "\r\nContent-Length: " + QByteArray::number(bodySize) + "\r\n\r\n");
    std::vector<qint64> sent(senders.size());
    qint64 mostResident = 0;
    // Every byte of the body but the last, as fast as the server takes them.
    const auto sendMore = [&] {
        for (std::size_t index = 0; index < senders.size(); ++index) {
            QTcpSocket& sender = *senders[index];
            const qint64 left = bodySize - 1 - sent[index];
            if (sender.state() == QTcpSocket::ConnectedState && sender.bytesToWrite() < chunk.size() && left > 0)
                sent[index] += sender.write(chunk.first(std::min<qint64>(left, chunk.size())));
        }
        mostResident = std::max(mostResident, ProcessUse::of(backend.processID()).residentMiB);
        return std::ranges::all_of(
                   senders,
                   [&](const auto& sender) { return sender->bytesAvailable() > 0 || sender->bytesToWrite() == 0; })
            && std::ranges::all_of(sent, [&](qint64 bytes) { return bytes == bodySize - 1; });
    };
    ASSERT_TRUE(waitUntil(sendMore, 2min));

    // Receiving every body that is held back would take more than twice their size.
    EXPECT_LT(mostResident - atStart, clients * (bodySize >> 20));
    const auto received =
        std::ranges::partition(senders, [](const auto& sender) { return sender->readAll().contains(" 503 "); });
    EXPECT_GE(senders.size() - received.size(), clients - 3);
    senders.erase(senders.begin(), received.begin());
    EXPECT_TRUE(waitUntil([&] { return allClosed(senders); }, 10s));
    EXPECT_EQ(Client(backend).call("GET", "/health").status, 200);
}

TEST(LocalBackend, ReadsARecordingOfMillionsOfTinyPacketsInLittleMemory)
{
    const auto measured = backendWhoseMemoryIsMeasured({});
    LocalBackend& backend = *measured;
    const auto page = [](const QByteArray& packets, quint8 length) {
        const QByteArray fields(22, '\0');
        return "OggS" + fields + static_cast<char>(packets.size() / length)
            + QByteArray(packets.size() / length, static_cast<char>(length)) + packets;
    };
    QByteArray ogg = page("OpusHead\1\1" + QByteArray(9, '\0'), 19) + page("OpusTags" + QByteArray(8, '\0'), 16);
    // Each page holds 255 packets of one byte, each twenty milliseconds of silence when decoded.
    const QByteArray tiny = page(QByteArray(255, '\x08'), 1);
    while (ogg.size() + tiny.size() < (16 << 20))
        ogg += tiny;
    Client client(backend);
    client.headers["Content-Type"] = "multipart/form-data; boundary=B";
    const QByteArray form = "--B\r\nContent-Disposition: form-data; name=\"audio\"\r\nContent-Type: audio/ogg\r\n\r\n"
        + ogg + "\r\n--B--\r\n";
    const qint64 atStart = ProcessUse::of(backend.processID()).residentMiB;

    std::optional<Client::Answer> answer;
    const Cancellable upload =
        client.send("POST", "/functions/v1/recognize-speech", form, [&](const Client::Answer& got) { answer = got; });
    qint64 mostResident = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            mostResident = std::max(mostResident, ProcessUse::of(backend.processID()).residentMiB);
            return answer.has_value();
        },
        2min));
    EXPECT_EQ(answer->body["error"], "audio_too_long");
    // Receiving and reading the form take several times its size; all of its packets at once, forty times.
    EXPECT_LT(mostResident - atStart, 300);
}

TEST(LocalBackend, AnswersWhileALongRecordingIsDecoded)
{
    LocalBackend backend;
    // One packet a page: as a packet longer than a segment is laced, and with no more of the page's fields than the
    // backend reads.
    const auto page = [](const QByteArray& packet) {
        QByteArray lacing(packet.size() / 255, static_cast<char>(255));
        lacing += static_cast<char>(packet.size() % 255);
        return "OggS" + QByteArray(22, '\0') + static_cast<char>(lacing.size()) + lacing + packet;
    };
    // Noise at the highest bit rate takes the decoder longest; a second of it, over and over, for longer than the
    // longest recording, so that the answer comes as soon as it has been decoded.
    int error = 0;
    const std::unique_ptr<OpusEncoder, decltype(&opus_encoder_destroy)> encoder(
        opus_encoder_create(16'000, 1, OPUS_APPLICATION_AUDIO, &error), &opus_encoder_destroy);
    ASSERT_EQ(error, OPUS_OK);
    opus_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(OPUS_BITRATE_MAX));
    std::minstd_rand random(1);
    std::uniform_real_distribution noise(-0.5F, 0.5F);
    QByteArray second;
    for (int frame = 0; frame < 50; ++frame) {
        std::array<float, 320> samples{};
        std::ranges::generate(samples, [&] { return noise(random); });
        std::array<unsigned char, 1500> packet{};
        const int length =
            opus_encode_float(encoder.get(), samples.data(), samples.size(), packet.data(), packet.size());
        ASSERT_GT(length, 0);
        second += page(QByteArray(reinterpret_cast<const char*>(packet.data()), length));
    }
    QByteArray ogg = page("OpusHead\1\1" + QByteArray(9, '\0')) + page("OpusTags" + QByteArray(8, '\0'));
    for (int seconds = 0; seconds <= 900; ++seconds)
        ogg += second;
    ASSERT_LT(ogg.size(), 32 << 20);

    Client client(backend);
    client.headers["Content-Type"] = "multipart/form-data; boundary=B";
    const QByteArray form = "--B\r\nContent-Disposition: form-data; name=\"audio\"\r\nContent-Type: audio/ogg\r\n\r\n"
        + ogg + "\r\n--B--\r\n";
    std::optional<Client::Answer> answer;
    const Cancellable upload =
        client.send("POST", "/functions/v1/recognize-speech", form, [&](const Client::Answer& got) { answer = got; });
    int checks = 0;
    qint64 longestCheck = 0;
    while (!answer) {
        QElapsedTimer check;
        check.start();
        ASSERT_EQ(Client(backend).call("GET", "/health").status, 200);
        longestCheck = std::max(longestCheck, check.elapsed());
        ++checks;
    }
    EXPECT_EQ(answer->body["error"], "audio_too_long");
    EXPECT_GT(checks, 1);
    // Decoding takes seconds here, and longer under a sanitizer; the listening thread must not wait for it.
    EXPECT_LT(longestCheck, 1000);
}

TEST(LocalBackend, CountsWhatBodiesBringAndNotWhatTheyAnnounceAndGivesEachAWholeDeadline)
{
    LocalBackend backend({"--body-deadline", "2"});
    const QByteArray key = "apikey: " + backend.publishableKey().toUtf8() + "\r\n";
    const QByteArray largest = "POST /functions/v1/recognize-speech HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
        + QByteArray::number(32 << 20) + "\r\n";
    // Two of the largest bodies there are would take up all the room, if they were counted before they arrive.
    const auto keyed = silentClients(backend, 2, largest + key + "\r\n");
    const auto keyless = silentClients(backend, 2, largest + "\r\n");
    // Four seconds in all: the body deadline, and as long again for 4 MiB at the least rate.
    const auto slow = silentClients(backend, 1,
                                    "POST /auth/v1/signup HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                                        + QByteArray::number(4 << 20) + "\r\n" + key + "\r\n");
    Client client(backend);
    json::Value session = client.signUp("ann@example.com");

    // A byte each half second, however long the calls take, never leaves the bodies silent for as long as the deadline.
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        for (const auto* clients : {&keyed, &keyless, &slow}) {
            for (const auto& trickler : *clients) {
                if (trickler->state() == QTcpSocket::ConnectedState)
                    trickler->write("x");
            }
        }
    });
    trickle.start(500ms);
    QElapsedTimer trickling;
    trickling.start();
    while (trickling.elapsed() < 5000) {
        const Client::Answer refreshed = client.refresh(session);
        ASSERT_EQ(refreshed.status, 200) << refreshed.text.toStdString();
        session = refreshed.body;
        pause(500ms);
    }
    EXPECT_EQ(
        client
            .call("POST", "/auth/v1/token?grant_type=password", R"({"email":"ann@example.com","password":"hunter22"})")
            .status,
        200);
    EXPECT_TRUE(std::ranges::all_of(keyed, [](const auto& trickler) {
        return trickler->state() == QTcpSocket::ConnectedState && trickler->bytesAvailable() == 0;
    }));
    // Without the key, not a byte of a body is taken.
    for (const auto& trickler : keyless)
        EXPECT_THAT(trickler->readAll().toStdString(), HasSubstr(" 401 "));
    // However often it gains a byte, a body has as long as its length allows, and no longer.
    EXPECT_TRUE(allClosed(slow));
}

TEST(LocalBackend, SignsInAndRefreshesWhileLargeBodiesTakeAllTheRoom)
{
    // Longer than the calls take, so that the bodies are held all the while.
    LocalBackend backend({"--body-deadline", "10"});
    const QByteArray head = "POST /functions/v1/recognize-speech HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "
        + backend.publishableKey().toUtf8() + "\r\nContent-Length: " + QByteArray::number(32 << 20) + "\r\n\r\n";
    Client client(backend);
    json::Value session = client.signUp("ann@example.com");
    // Two of the largest bodies, sent at once but for their last bytes.
    const auto held = silentClients(backend, 2, head + QByteArray((32 << 20) - 1, 'x'));
    ASSERT_TRUE(waitUntil(
        [&] { return std::ranges::all_of(held, [](const auto& holder) { return holder->bytesToWrite() == 0; }); }));

    // Another that comes while they stall takes the room of one of them once its body arrives.
    const auto another = silentClients(backend, 1, head + QByteArray(1 << 20, 'x'));
    const auto isTold = [](const auto& holder) { return holder->canReadLine(); };
    ASSERT_TRUE(waitUntil([&] { return std::ranges::any_of(held, isTold); }));
    EXPECT_EQ(std::ranges::count_if(held, isTold), 1);
    const auto& refused = *std::ranges::find_if(held, isTold);
    const auto& kept = held[&refused == &held[0] ? 1 : 0];
    EXPECT_THAT(refused->readLine().toStdString(), HasSubstr(" 503 "));
    // Their bodies are small.
    for (int call = 0; call < 2; ++call) {
        const Client::Answer refreshed = client.refresh(session);
        ASSERT_EQ(refreshed.status, 200) << refreshed.text.toStdString();
        session = refreshed.body;
        EXPECT_EQ(client
                      .call("POST", "/auth/v1/token?grant_type=password",
                            R"({"email":"ann@example.com","password":"hunter22"})")
                      .status,
                  200);
    }
    EXPECT_EQ(kept->bytesAvailable(), 0);
    EXPECT_EQ(another[0]->bytesAvailable(), 0);
}

TEST(LocalBackend, ReadsNothingPastARequestUntilItHasBeenAnswered)
{
    const auto measured = backendWhoseMemoryIsMeasured({});
    LocalBackend& backend = *measured;
    Client client(backend);
    client.headers["Content-Type"] = "multipart/form-data; boundary=B";
    const QByteArray silence(32'000, '\0');
    const QByteArray form = recognitionForm((speech("goforward.raw") + silence).repeated(4));
    // The recogniser takes its memory once, with the first recording.
    ASSERT_EQ(client.call("POST", "/functions/v1/recognize-speech", form).status, 200);
    const qint64 atStart = ProcessUse::of(backend.processID()).residentMiB;

    // Also when the second arrives together with the first, and when the first names a stream's protocol without
    // asking for the connection to be upgraded to it.
    for (const QByteArray naming : {"", "Upgrade: websocket\r\n"}) {
        SCOPED_TRACE(naming.toStdString());
        QTcpSocket both;
        both.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(QUrl(backend.address()).port()));
        both.write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n" + naming
                   + "\r\nGET /account HTTP/1.1\r\nHost: elsewhere.example\r\n\r\n");
        ASSERT_TRUE(waitUntil([&] { return both.state() == QTcpSocket::UnconnectedState; }));
        const QByteArray answer = both.readAll();
        EXPECT_EQ(answer.count("HTTP/1.1"), 1);
        EXPECT_THAT(answer.toStdString(), HasSubstr(R"({"status":"ok"})"));
    }

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(QUrl(backend.address()).port()));
    QByteArray sent = "POST /functions/v1/recognize-speech HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray name : {"apikey", "Content-Type"})
        sent += name + ": " + client.headers[name] + "\r\n";
    sent += "Content-Length: " + QByteArray::number(form.size()) + "\r\n\r\n" + form;
    // Behind the first, a request that no screening would let pass, and as much of its body as is taken.
    sent +=
        "POST /functions/v1/recognize-speech HTTP/1.1\r\nHost: elsewhere.example\r\nContent-Length: 4000000000\r\n\r\n";
    socket.write(sent);
    const QByteArray chunk(1 << 20, 'x');
    qint64 mostResident = 0;
    QByteArray answers;
    constexpr qint64 mostGrowth = 64;
    EXPECT_TRUE(waitUntil(
        [&] {
            if (socket.bytesToWrite() < chunk.size())
                socket.write(chunk);
            mostResident = std::max(mostResident, ProcessUse::of(backend.processID()).residentMiB);
            answers += socket.readAll();
            return answers.contains("go forward ten meters") || mostResident - atStart >= mostGrowth;
        },
        2min));
    EXPECT_LT(mostResident - atStart, mostGrowth);
    EXPECT_EQ(answers.count("HTTP/1.1"), 1);
}

TEST(LocalBackend, CutsOffClientsThatLeaveTheirAnswersUnread)
{
    LocalBackend backend({"--body-deadline", "2"});
    Client ann(backend);
    ann.signUp("ann@example.com");
    const QString table = "/rest/v1/personal_dictionary";
    // An answer of 8 MB, from upserts that each stay below the largest.
    for (int upsert = 0; upsert < 4; ++upsert) {
        json::Value rows = json::Value::array();
        for (int index = 0; index < 1000; ++index)
            rows.push_back({{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                            {"note", std::string(2000, 'x')}});
        ASSERT_EQ(ann.call("POST", table, json::serialize(rows)).status, 201);
    }
    const qsizetype socketsAtRest = ProcessUse::of(backend.processID()).sockets;

    QByteArray request = "GET " + table.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray name : {"apikey", "Authorization"})
        request += name + ": " + ann.headers[name] + "\r\n";
    // Few, because each answer takes seconds to make under a sanitizer, on the server's one thread.
    constexpr int readers = 2;
    const auto held = silentClients(backend, readers, request + "\r\n");
    // Each takes in a little of its answer, which is more than the system buffers for a connection, and then nothing.
    for (const auto& reader : held)
        reader->setReadBufferSize(1024);
    ASSERT_TRUE(waitUntil([&] { return ProcessUse::of(backend.processID()).sockets >= socketsAtRest + readers; }));
    EXPECT_TRUE(waitUntil([&] { return ProcessUse::of(backend.processID()).sockets <= socketsAtRest; }, 40s));
    EXPECT_EQ(ann.call("GET", "/health").status, 200);
}

TEST(LocalBackend, ClosesAStreamOnlyOnceNothingPassesOnIt)
{
    // Frames come five times as often as the deadline, so that a busy machine's hiccup does not end the stream.
    LocalBackend backend({"--stream-deadline", "2"});
    QWebSocket socket;
    int answers = 0;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&] { ++answers; });
    socket.open(Client(backend).streamRequest());
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    for (int frame = 0; frame < 6; ++frame) {
        socket.sendTextMessage(R"({"type":"session.update"})");
        pause(400ms);
    }
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(answers, 6);
    // Pings, and the pongs that answer them, pass nothing: a client could hold the stream with them alone.
    QTimer pinging;
    QObject::connect(&pinging, &QTimer::timeout, [&] { socket.ping(); });
    pinging.start(400ms);
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 8s));
}

TEST(LocalBackend, AnswersEveryoneElseWhileTheLargestUpsertIsServedAndKeepsItWholeWhenCutShort)
{
    LocalBackend backend;
    Client ann(backend);
    ann.signUp("ann@example.com");
    Client bob(backend);
    const QString table = "/rest/v1/dictation_history";
    const QByteArray rows = LocalBackend::bareRows(LocalBackend::largestUpsert);
    std::optional<Client::Answer> upserted;
    const Cancellable upsert = ann.send("POST", table, rows, [&](const Client::Answer& got) { upserted = got; });
    int answers = 0;
    while (!upserted) {
        QElapsedTimer answering;
        answering.start();
        ASSERT_EQ(bob.call("GET", "/health").status, 200);
        ASSERT_EQ(bob.call("POST", "/auth/v1/signup", R"({"email":"x","password":"hunter22"})").status, 400);
        // Seconds when the upsert holds the thread that answers; far less, even under a sanitizer, when it does not.
        EXPECT_LT(answering.elapsed(), 1000);
        ++answers;
    }
    EXPECT_GT(answers, 0);
    ASSERT_EQ(upserted->status, 201);
    const std::size_t count = json::parse(rows).value().size();
    ASSERT_EQ(ann.rowCount(table), count);

    // Cut off in the middle of another one, the backend keeps the first whole and the second whole or not at all.
    const Cancellable another =
        ann.send("POST", table, LocalBackend::bareRows(LocalBackend::largestUpsert), [](const Client::Answer&) {});
    pause(300ms);
    backend.restart();
    EXPECT_THAT(ann.rowCount(table), testing::AnyOf(count, 2 * count));
}

/// Two users of the history table, signed in.
struct TwoUsers : testing::Test {
    LocalBackend backend;
    Client ann{backend};
    Client bob{backend};
    const QString table = "/rest/v1/dictation_history";

    TwoUsers()
    {
        ann.signUp("ann@example.com");
        bob.signUp("bob@example.com");
    }
};

TEST_F(TwoUsers, TakeTurnsRatherThanOneWaitForAllThatTheOtherSent)
{
    constexpr int upserts = 3;
    int upserted = 0;
    std::vector<Cancellable> sent;
    for (int upsert = 0; upsert < upserts; ++upsert) {
        sent.push_back(ann.send("POST", table, LocalBackend::bareRows(LocalBackend::largestUpsert / 2),
                                [&](const Client::Answer& answer) { upserted += answer.status == 201 ? 1 : 0; }));
    }
    // Each of those takes a second or more; this lets them all arrive.
    pause(300ms);
    const int upsertedBefore = upserted;
    EXPECT_EQ(bob.call("GET", table).status, 200);
    // The one under way when Bob asked, and no other.
    EXPECT_LE(upserted, upsertedBefore + 1);
    EXPECT_LT(upserted, upserts);
    EXPECT_TRUE(waitUntil([&] { return upserted == upserts; }, 5min));
}

TEST_F(TwoUsers, UpsertThousandsOfRowsAtOnceEachForThemselves)
{
    json::Value rows = json::Value::array();
    for (int index = 0; index < 20'000; ++index)
        rows.push_back({{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                        {"term", std::to_string(index)}});
    bob.call("POST", table, json::serialize({{"id", rows[0]["id"]}, {"by", "bob"}}));

    json::Value spoiled = rows;
    spoiled[19'999]["id"] = "not an id";
    EXPECT_EQ(ann.call("POST", table, json::serialize(spoiled)).status, 400);
    EXPECT_EQ(ann.rowCount(table), 0);
    EXPECT_EQ(ann.call("POST", table, json::serialize(rows)).status, 201);
    EXPECT_EQ(ann.rowCount(table), 20'000);
    EXPECT_EQ(bob.call("GET", table + "?select=id,by").body.dump(),
              json::Value::array({{{"id", rows[0]["id"]}, {"by", "bob"}}}).dump());

    ann.headers.erase("Prefer");
    EXPECT_EQ(ann.call("POST", table, json::serialize(rows)).status, 409);
    EXPECT_EQ(ann.call("DELETE", table + "?term=not.is.null").status, 204);
    EXPECT_EQ(ann.rowCount(table), 0);
    EXPECT_EQ(bob.rowCount(table), 1);
}

TEST(LocalBackend, GivesARetriedRefreshTheSameSessionAndEndsTheSessionOfAReusedToken)
{
    LocalBackend backend({"--refresh-reuse-window", "1"});
    Client client(backend);
    const QString table = "/rest/v1/personal_dictionary";
    const json::Value first = client.signUp("ann@example.com");
    const Client::Answer refreshed = client.refresh(first);
    ASSERT_EQ(refreshed.status, 200);
    const Client::Answer retried = client.refresh(first);
    ASSERT_EQ(retried.status, 200);
    EXPECT_EQ(retried.body["refresh_token"], refreshed.body["refresh_token"]);
    for (const json::Value& session : {refreshed.body, retried.body}) {
        client.signInWith(session);
        EXPECT_EQ(client.call("GET", table).status, 200);
    }

    pause(1100ms);
    const Client::Answer reused = client.refresh(first);
    EXPECT_EQ(reused.status, 400);
    EXPECT_EQ(reused.body["error_code"], "refresh_token_already_used");
    EXPECT_EQ(client.refresh(refreshed.body).status, 400);
    for (const json::Value& session : {first, refreshed.body, retried.body}) {
        client.signInWith(session);
        EXPECT_EQ(client.call("GET", table).status, 401);
    }

    // Another session of the same user is not touched.
    const Client::Answer signedIn = client.call("POST", "/auth/v1/token?grant_type=password",
                                                R"({"email":"ann@example.com","password":"hunter22"})");
    const Client::Answer another = client.refresh(signedIn.body);
    ASSERT_EQ(another.status, 200);
    client.signInWith(another.body);
    EXPECT_EQ(client.call("GET", table).status, 200);
}

TEST(LocalBackend, CountsEachChargeOnceWhileItIsWritten)
{
    ScriptedServer engine;
    engine.on("/v1/chat/completions", 200, chatAnswer("Hello."));
    LocalBackend backend({"--llm-url", engine.address() + "/v1/", "--ai-quota", "1000000"});
    Client client(backend);
    // Each charge is written a moment after it counts; whenever the quota is asked in between, it is there once.
    for (int charges = 1; charges <= 400; ++charges) {
        ASSERT_EQ(client.call("POST", "/functions/v1/process-dictation", processing("process-dictation")).status, 200);
        for (int look = 0; look < 3; ++look)
            ASSERT_EQ(client.call("GET", "/functions/v1/quota-status").body["ai"]["used"], 7 * charges);
    }
}

/// Five seconds of speech as the program uploads it, with the header that the engine's form needs.
QByteArray fiveSecondRecording()
{
    return recognitionForm((speech("goforward.raw") + QByteArray(160'000, '\0')).first(160'000));
}

/// Sends the same request from many clients at once. The engine holds its answers until each request either waits for
/// it or was refused, so that all of them have been checked while none was charged; since the backend opens only a few
/// connections to the engine, a second without news lets them go as well.
std::vector<int> sentSideBySide(LocalBackend& backend, ScriptedServer& engine, const QString& enginePath,
                                const QByteArray& engineAnswer, const QString& path, const QByteArray& body, int count)
{
    std::vector<ScriptedServer::Call> held;
    engine.on(enginePath, [&](const ScriptedServer::Call& call) { held.push_back(call); });
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<Cancellable> requests;
    std::vector<int> statuses;
    for (int index = 0; index < count; ++index) {
        Client& client = *clients.emplace_back(std::make_unique<Client>(backend));
        if (path.contains("recognize"))
            client.headers["Content-Type"] = "multipart/form-data; boundary=B";
        requests.push_back(
            client.send("POST", path, body, [&](const Client::Answer& answer) { statuses.push_back(answer.status); }));
    }
    const auto news = [&] { return std::ssize(statuses) + std::ssize(held); };
    for (qsizetype seen = -1; seen < news() && news() < count;) {
        seen = news();
        std::ignore = waitUntil([&] { return news() > seen; }, 1s);
    }
    engine.on(enginePath, 200, engineAnswer);
    for (const ScriptedServer::Call& call : held)
        call.answer(200, engineAnswer);
    EXPECT_TRUE(waitUntil([&] { return std::ssize(statuses) == count; }, 2min));
    return statuses;
}

TEST(LocalBackendUsage, HoldsWhatRequestsSideBySideWillUseSoThatTogetherTheyPassTheQuotaByOneAtTheMost)
{
    ScriptedServer engine;
    LocalBackend backend({"--asr-url", engine.address(), "--llm-url", engine.address() + "/v1/", "--asr-quota", "10",
                          "--ai-quota", "20"});
    Client client(backend);
    const auto granted = [](const std::vector<int>& statuses) {
        EXPECT_TRUE(std::ranges::all_of(statuses, [](int status) { return status == 200 || status == 402; }));
        return std::ranges::count(statuses, 200);
    };

    const auto recordings = sentSideBySide(backend, engine, "/v1/audio/transcriptions", R"({"text":"go forward"})",
                                           "/functions/v1/recognize-speech", fiveSecondRecording(), 20);
    const double seconds = client.call("GET", "/functions/v1/quota-status").body["asr"]["used"].get<double>();
    EXPECT_GE(granted(recordings), 1);
    EXPECT_NEAR(seconds, 5.0 * static_cast<double>(granted(recordings)), 0.01);
    EXPECT_LE(seconds, 10 + 5 + 0.01);

    const auto rewrites = sentSideBySide(backend, engine, "/v1/chat/completions", chatAnswer("Hello."),
                                         "/functions/v1/process-dictation", processing("process-dictation"), 20);
    const double tokens = client.call("GET", "/functions/v1/quota-status").body["ai"]["used"].get<double>();
    EXPECT_GE(granted(rewrites), 1);
    EXPECT_EQ(tokens, 7 * granted(rewrites));
    EXPECT_LE(tokens, 20 + 7);
}

TEST(LocalBackendUsage, HoldsTheSecondsOfStreamsAsTheyComeAndChargesWhatEachWasSent)
{
    LocalBackend backend({"--asr-quota", "10"});
    Client client(backend);
    const QByteArray pcm = (speech("goforward.raw") + QByteArray(160'000, '\0')).first(160'000);
    const auto append = [](QWebSocket& socket, const QByteArray& chunk) {
        socket.sendTextMessage(
            QString::fromLatin1(R"({"type":"input_audio_buffer.append","audio":")" + chunk.toBase64() + "\"}"));
    };
    // A client that leaves before the end has had the words of what it sent.
    {
        QWebSocket leaving;
        QObject::connect(&leaving, &QWebSocket::connected, [&] {
            append(leaving, pcm.first(64'000));
            leaving.close();
        });
        leaving.open(client.streamRequest());
        EXPECT_TRUE(waitUntil(
            [&] { return client.call("GET", "/functions/v1/quota-status").body["asr"]["used"].get<double>() == 2; }));
    }
    // Ten streams of five seconds at once: each chunk is held as it comes, and once the quota is reached only the
    // stream that reached it goes on.
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    std::vector<QString> ends(10);
    for (QString& end : ends) {
        QWebSocket& socket = *sockets.emplace_back(std::make_unique<QWebSocket>());
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [&end](const QString& frame) {
            const json::Value event = json::parse(frame.toUtf8()).value();
            if (!event.contains("transcript"))
                end = event.dump().c_str();
        });
        QObject::connect(&socket, &QWebSocket::connected, [&socket, &pcm, &append] {
            for (qsizetype start = 0; start < pcm.size(); start += 3200)
                append(socket, pcm.mid(start, 3200));
            socket.sendTextMessage(R"({"type":"session.finish"})");
        });
        socket.open(client.streamRequest());
    }
    ASSERT_TRUE(waitUntil([&] { return std::ranges::none_of(ends, &QString::isEmpty); }, 2min));
    const auto finished = std::ranges::count(ends, QString(R"({"type":"session.finished"})"));
    EXPECT_EQ(finished + std::ranges::count(ends, QString(R"({"type":"error","error":{"message":"quota_exceeded"}})")),
              10);

    // The streams that were cut off are charged for what they were sent once they have closed.
    double seconds = 0;
    EXPECT_TRUE(waitUntil([&] {
        seconds = client.call("GET", "/functions/v1/quota-status").body["asr"]["used"].get<double>();
        return seconds >= 10 - 0.01;
    }));
    EXPECT_LE(seconds, 10 + 5 + 0.01);
    EXPECT_GE(seconds, 5.0 * static_cast<double>(finished) - 0.01);
}

TEST(LocalBackendUsage, HasWrittenEveryChargeThatItAnsweredWhenItIsKilled)
{
    ScriptedServer engine;
    engine.on("/v1/audio/transcriptions", 200, R"({"text":"go forward"})");
    engine.on("/v1/chat/completions", 200, chatAnswer("Hello."));
    LocalBackend backend({"--asr-url", engine.address(), "--llm-url", engine.address() + "/v1/"});
    const QByteArray pcm = (speech("goforward.raw") + QByteArray(160'000, '\0')).first(160'000);
    // The words of a stream's first utterance come once at least its speech has been received.
    constexpr double secondsBeforeTheFirstWords = 2;
    // What was charged before the round, and what the round answered: other requests of the round may be charged too.
    json::Value before = Client(backend).call("GET", "/functions/v1/quota-status").body;
    for (int round = 0; round < 9; ++round) {
        double answeredSeconds = 0;
        int answeredTokens = 0;
        std::vector<std::unique_ptr<Client>> clients;
        std::vector<Cancellable> requests;
        std::vector<std::unique_ptr<QWebSocket>> streams;
        bool isKilled = false;
        // Right after the first answer, before anything else that the event loop has for the backend.
        const auto answered = [&](double seconds, int tokens) {
            if (isKilled)
                return;
            answeredSeconds += seconds;
            answeredTokens += tokens;
            isKilled = true;
            backend.kill();
        };
        const auto send = [&](const QString& path, const QByteArray& body, Callback<Client::Answer> done) {
            Client& client = *clients.emplace_back(std::make_unique<Client>(backend));
            if (path.contains("recognize"))
                client.headers["Content-Type"] = "multipart/form-data; boundary=B";
            requests.push_back(client.send("POST", path, body, std::move(done)));
        };
        // Sign-ups hash their passwords on the thread that writes the charges, so that a charge waits a while.
        for (int signUp = 0; signUp < 3; ++signUp) {
            send("/auth/v1/signup",
                 QByteArray(R"({"email":"ann)") + QByteArray::number(round * 10 + signUp)
                     + R"(@example.com","password":"hunter22"})",
                 [](const Client::Answer&) {});
        }
        // Recordings, rewrites and streams in turn.
        for (int request = 0; request < 6; ++request) {
            if (round % 3 == 0) {
                send("/functions/v1/recognize-speech", fiveSecondRecording(), [&](const Client::Answer& answer) {
                    if (answer.status == 200)
                        answered(5, 0);
                });
            } else if (round % 3 == 1) {
                send("/functions/v1/process-dictation", processing("process-dictation"),
                     [&](const Client::Answer& answer) {
                         if (answer.status == 200)
                             answered(0, 7);
                     });
            } else {
                QWebSocket& socket = *streams.emplace_back(std::make_unique<QWebSocket>());
                QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& event) {
                    if (event.contains("transcript"))
                        answered(secondsBeforeTheFirstWords, 0);
                });
                QObject::connect(&socket, &QWebSocket::connected, [&socket, &pcm] {
                    for (qsizetype start = 0; start < pcm.size(); start += 3200) {
                        socket.sendTextMessage(QString::fromLatin1(R"({"type":"input_audio_buffer.append","audio":")"
                                                                   + pcm.mid(start, 3200).toBase64() + "\"}"));
                    }
                });
                socket.open(Client(backend).streamRequest());
            }
        }
        ASSERT_TRUE(waitUntil([&] { return isKilled; }, 1min));
        backend.restart();
        const json::Value after = Client(backend).call("GET", "/functions/v1/quota-status").body;
        EXPECT_GE(after["asr"]["used"].get<double>() - before["asr"]["used"].get<double>(), answeredSeconds - 0.01)
            << "round " << round;
        EXPECT_GE(after["ai"]["used"].get<double>() - before["ai"]["used"].get<double>(), answeredTokens)
            << "round " << round;
        before = after;
    }
}

TEST(LocalBackend, MakesNothingUpWithoutALanguageModel)
{
    LocalBackend backend;
    Client client(backend);
    EXPECT_EQ(client.call("POST", "/functions/v1/process-dictation", processing("process-dictation")).body.dump(),
              R"({"processedText":"um hello there","title":"本地清理"})");
    EXPECT_EQ(client.call("POST", "/functions/v1/translate-text", processing("translate-text")).body["error"],
              "provider_unavailable");

    // The browser shows this one.
    const Client::Answer browserSignIn = client.call("GET", "/auth/v1/authorize?provider=google");
    EXPECT_EQ(browserSignIn.status, 400);
    EXPECT_THAT(browserSignIn.text.toStdString(),
                AllOf(testing::StartsWith("<!doctype html>"), HasSubstr("no browser sign-in")));
}

TEST(LocalBackend, HandsWorkToOtherEngines)
{
    ScriptedServer engine;
    qputenv("TAVELIN_LLM_KEY", "engine-key");
    LocalBackend backend({"--llm-url", engine.address() + "/v1/", "--asr-url", engine.address()});
    qunsetenv("TAVELIN_LLM_KEY");
    Client client(backend);
    const auto ask = [&](const QByteArray& action, const QByteArray& members, const std::string& modelSays) {
        engine.on("/v1/chat/completions", 200, chatAnswer(modelSays));
        return client.call("POST", "/functions/v1/" + QString::fromLatin1(action), processing(action, members)).body;
    };

    const json::Value cleaned = ask("process-dictation", {}, " Hello. ");
    EXPECT_EQ(cleaned["processedText"], "Hello.");
    EXPECT_EQ(cleaned["providerTraceId"], "trace");
    EXPECT_EQ(engine.calls().back().url.path(), "/v1/chat/completions");
    EXPECT_EQ(engine.calls().back().headers.at("authorization"), "Bearer engine-key");
    EXPECT_THAT(engine.calls().back().body.toStdString(), AllOf(HasSubstr("um hello there"), HasSubstr("chat")));
    EXPECT_EQ(client.call("GET", "/functions/v1/quota-status").body["ai"]["used"], 7);

    const QByteArray question = R"(,"selectedText":"","selectedTextAction":"ask","selectedTextInstruction":"Why?")";
    ask("selected-text-action", question, "Because.");
    const json::Value messages = json::parse(engine.calls().back().body).value()["messages"];
    EXPECT_EQ(messages.back()["content"], "Why?");

    const QByteArray edit = R"(,"selectedText":"x","selectedTextAction":"voiceEdit")";
    EXPECT_EQ(ask("selected-text-action", edit, R"({"kind":"edit","text":"y"})")["resultKind"], "edit");
    EXPECT_EQ(ask("selected-text-action", edit, "I cannot do that.")["resultKind"], "answer");

    const QByteArray blocks = R"(,"blocks":[{"text":"a","kind":"label"},{"text":"b","kind":"label"}])";
    EXPECT_EQ(ask("translate-text", blocks, "```json\n[\"甲\",\"乙\"]\n```")["blockTranslations"].dump(),
              R"(["甲","乙"])");
    EXPECT_EQ(ask("translate-text", blocks, R"(["甲"])")["error"], "provider_error");

    engine.on("/v1/audio/transcriptions", 200, R"({"text":"向前走。"})");
    const QByteArray twice = speech("goforward.raw") + QByteArray(48'000, '\0') + speech("goforward.raw");
    EXPECT_EQ(client.stream(twice).at(1)["transcript"], "向前走。");
    engine.on("/v1/audio/transcriptions", 500, {});
    EXPECT_EQ(client.stream(twice).at(0)["type"], "error");
}

/// A user who is signed in, and whose sign-ins others try with wrong passwords.
struct SignIns : testing::Test {
    LocalBackend backend;
    Client ann{backend};
    json::Value session = ann.signUp("ann@example.com");
    /// Each hashes the password, as every sign-in does, for a seventh of a second or more.
    const QByteArray wrongSignIn = signInRequest("wrong-password");

    QByteArray signInRequest(const QByteArray& password) const
    {
        const QByteArray body = R"({"email":"ann@example.com","password":")" + password + R"("})";
        return "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
               "application/json\r\napikey: "
            + backend.publishableKey().toUtf8() + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
            + body;
    }

    /// Ann's own requests are answered within a second or two, rather than after the others' hashes.
    static Client::Answer promptly(const std::function<Client::Answer()>& call)
    {
        QElapsedTimer answering;
        answering.start();
        Client::Answer answer = call();
        EXPECT_LT(answering.elapsed(), 2000);
        return answer;
    }

    void expectRefreshedPromptly()
    {
        const Client::Answer refreshed = promptly([&] { return ann.refresh(session); });
        EXPECT_EQ(refreshed.status, 200) << refreshed.text.toStdString();
        session = refreshed.body;
    }

    void expectSignedInPromptly()
    {
        EXPECT_EQ(promptly([&] {
                      return ann.call("POST", "/auth/v1/token?grant_type=password",
                                      R"({"email":"ann@example.com","password":"hunter22"})");
                  }).status,
                  200);
    }
};

/// How many of these clients have been answered with this error code.
qsizetype answeredWith(const std::vector<std::unique_ptr<QTcpSocket>>& clients, const QByteArray& code)
{
    return std::ranges::count_if(clients, [&](const auto& client) { return client->peek(1024).contains(code); });
}

void waitUntilSent(const std::vector<std::unique_ptr<QTcpSocket>>& clients)
{
    // Those that are answered at once are closed by then.
    ASSERT_TRUE(waitUntil(
        [&] { return std::ranges::all_of(clients, [](const auto& client) { return client->bytesToWrite() == 0; }); }));
}

TEST_F(SignIns, AreDroppedWhenTheirClientsHaveLeftBeforeTheirTurn)
{
    // Many more than may wait, all there while the first one is hashed.
    const auto abandoned = silentClients(backend, 300, wrongSignIn);
    waitUntilSent(abandoned);
    for (const auto& client : abandoned)
        client->disconnectFromHost();
    // The backend may not have read yet that they have left.
    ASSERT_TRUE(waitUntil([&] { return allClosed(abandoned); }));
    expectSignedInPromptly();
    expectRefreshedPromptly();
}

TEST_F(SignIns, PastTheirBoundAreAskedToComeAgainAndARefreshWaitsForOneAtTheMost)
{
    const qsizetype socketsAtRest = ProcessUse::of(backend.processID()).sockets;
    // Twice as many as may wait.
    const auto held = silentClients(backend, 64, wrongSignIn);
    waitUntilSent(held);
    // One under way, and as many as may wait.
    EXPECT_TRUE(waitUntil([&] { return answeredWith(held, "server_busy") >= 64 - 33; }, 3s));
    expectRefreshedPromptly();

    // Once they leave, the places that they took are free at once.
    for (const auto& client : held)
        client->abort();
    ASSERT_TRUE(waitUntil([&] { return ProcessUse::of(backend.processID()).sockets <= socketsAtRest; }));
    expectRefreshedPromptly();
    expectSignedInPromptly();
}

/// The whole of a request to the backend, as its client sends it.
QByteArray rawRequest(const LocalBackend& backend, const QByteArray& target, const QByteArray& body)
{
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\napikey: "
        + backend.publishableKey().toUtf8() + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
        + body;
}

QByteArray refreshRequest(const LocalBackend& backend, const json::Value& session)
{
    return rawRequest(backend, "/auth/v1/token?grant_type=refresh_token",
                      json::serialize({{"refresh_token", session["refresh_token"]}}));
}

TEST_F(SignIns, CloseTheConnectionsOfRefreshesWhoseClientsLeftStrayBytesBehind)
{
    // Each sends two bytes past its body and closes at once: the backend cannot read that it has gone.
    const QByteArray request = refreshRequest(backend, session) + "xx";
    const quint16 port = static_cast<quint16>(QUrl(backend.address()).port());
    for (int client = 0; client < 4200; ++client) {
        const int file = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        ASSERT_EQ(::connect(file, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::send(file, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL), request.size());
        ::close(file);
    }
    EXPECT_TRUE(waitUntil([&] { return ProcessUse::of(backend.processID()).openFiles < 300; }, 15s))
        << ProcessUse::of(backend.processID()).openFiles << " files open";
    EXPECT_EQ(ann.call("GET", "/health").status, 200);
    expectSignedInPromptly();
}

/// Clients that each send a request, and send it again on a new connection as soon as it has been answered.
class LoopingClients {
public:
    LoopingClients(const LocalBackend& backend, int count, const QByteArray& request)
        : m_sockets(static_cast<std::size_t>(count))
    {
        const auto port = static_cast<quint16>(QUrl(backend.address()).port());
        for (auto& socket : m_sockets) {
            socket = std::make_unique<QTcpSocket>();
            QTcpSocket* client = socket.get();
            QObject::connect(client, &QTcpSocket::connected, [client, request] { client->write(request); });
            QObject::connect(client, &QTcpSocket::readyRead, [this, client] {
                if (client->readAll().startsWith("HTTP/1.1 "))
                    ++m_answers;
            });
            // Queued, so that the socket has finished closing before it opens again.
            QObject::connect(
                client, &QTcpSocket::disconnected, client,
                [client, port] { client->connectToHost(QHostAddress::LocalHost, port); }, Qt::QueuedConnection);
            client->connectToHost(QHostAddress::LocalHost, port);
        }
    }
    LoopingClients(const LoopingClients&) = delete;
    LoopingClients& operator=(const LoopingClients&) = delete;
    ~LoopingClients()
    {
        for (auto& socket : m_sockets)
            socket->disconnect();
    }

    int answers() const { return m_answers; }

private:
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
    int m_answers = 0;
};

TEST_F(SignIns, OfOneUserThatLoopKeepNobodyElseFromSigningInOrRefreshing)
{
    Client bob(backend);
    json::Value bobsSession = bob.signUp("bob@example.com");
    // As many as may wait for one e-mail address and one more, each sent again as soon as it is answered, and
    // refreshes of tokens that nobody was given.
    const LoopingClients wrong(backend, 33, wrongSignIn);
    const LoopingClients unknown(backend, 40, refreshRequest(backend, {{"refresh_token", "nobody's"}}));
    ASSERT_TRUE(waitUntil([&] { return wrong.answers() > 1 && unknown.answers() > 40; }));

    const Client::Answer signedIn = promptly([&] {
        return bob.call("POST", "/auth/v1/token?grant_type=password",
                        R"({"email":"bob@example.com","password":"hunter22"})");
    });
    EXPECT_EQ(signedIn.status, 200) << signedIn.text.toStdString();
    const Client::Answer refreshed = promptly([&] { return bob.refresh(signedIn.body); });
    EXPECT_EQ(refreshed.status, 200) << refreshed.text.toStdString();
    Client carol(backend);
    EXPECT_EQ(promptly([&] {
                  return carol.call("POST", "/auth/v1/signup",
                                    R"({"email":"carol@example.com","password":"hunter22"})");
              }).status,
              200);
    expectRefreshedPromptly();
    // A retried refresh waits behind its first, and gets the same session.
    std::optional<Client::Answer> first;
    const Cancellable sent = ann.send("POST", "/auth/v1/token?grant_type=refresh_token",
                                      json::serialize({{"refresh_token", session["refresh_token"]}}),
                                      [&](const Client::Answer& answer) { first = answer; });
    const Client::Answer retried = promptly([&] { return ann.refresh(session); });
    ASSERT_TRUE(waitUntil([&] { return first.has_value(); }));
    EXPECT_EQ(retried.status, 200) << retried.text.toStdString();
    EXPECT_EQ(retried.body["refresh_token"], first->body["refresh_token"]);
    // Ann's own sign-ins wait behind one of the wrong ones for her address at the most, rather than find every place
    // that her address has taken for as long as they go on.
    for (int attempt = 0; attempt < 3; ++attempt)
        expectSignedInPromptly();
}

TEST(LocalBackend, SendsOneCopyOfTheReleaseArchiveToEveryClientThatReadsItSlowly)
{
    QTemporaryDir releases;
    constexpr qsizetype archiveSize = qsizetype{2} << 20;
    QByteArray archive(archiveSize, '\0');
    std::mt19937 bytes(7);
    std::ranges::generate(archive, [&] { return static_cast<char>(bytes()); });
    ASSERT_TRUE(writePrivateFile(releases.filePath("latest.yml"), "version: 9.0\npath: Tavelin-9.0.zip\nsha512: 0f\n"));
    ASSERT_TRUE(writePrivateFile(releases.filePath("Tavelin-9.0.zip"), archive));
    const auto measured = backendWhoseMemoryIsMeasured({"--releases", releases.path()});
    LocalBackend& backend = *measured;
    const qint64 atStart = ProcessUse::of(backend.processID()).residentMiB;

    // Each takes what the system holds for it and no more, and so leaves most of its answer with the backend.
    constexpr int clients = 300;
    const auto readers =
        silentClients(backend, clients, "GET /releases/Tavelin-9.0.zip HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    for (const auto& reader : readers)
        reader->setReadBufferSize(1);
    qint64 mostResident = 0;
    QElapsedTimer held;
    held.start();
    ASSERT_TRUE(waitUntil([&] {
        mostResident = std::max(mostResident, ProcessUse::of(backend.processID()).residentMiB);
        return held.elapsed() > 3000;
    }));
    ASSERT_TRUE(std::ranges::all_of(readers, [](const auto& reader) { return reader->bytesAvailable() > 0; }));
    // A copy each would be hundreds of MiB; what one connection holds besides is a small part of it.
    EXPECT_LT(mostResident - atStart, clients * (archiveSize >> 20) / 4);

    // Each still gets the whole of it.
    Client ann(backend);
    const Client::Answer whole = ann.call("GET", "/releases/Tavelin-9.0.zip");
    EXPECT_EQ(whole.status, 200);
    EXPECT_TRUE(whole.text == archive);
}

TEST(LocalBackend, AnswersARequestThatWaitsPastItsDeadlineAndFreesItsPlace)
{
    LocalBackend backend({"--serve-deadline", "1"});
    Client ann(backend);
    ann.signUp("ann@example.com");
    // Each hashes for a seventh of a second or more: more than a second in all.
    const QByteArray body = R"({"email":"ann@example.com","password":"wrong-password"})";
    const auto held = silentClients(backend, 20, rawRequest(backend, "/auth/v1/token?grant_type=password", body));
    ASSERT_TRUE(waitUntil([&] { return answeredWith(held, "server_busy") > 0; }, 3s));
    EXPECT_TRUE(waitUntil([&] { return allClosed(held); }, 3s));
    // Those that were answered so are dropped, rather than keep Ann's sign-in waiting past its own deadline.
    QElapsedTimer answering;
    answering.start();
    EXPECT_EQ(
        ann.call("POST", "/auth/v1/token?grant_type=password", R"({"email":"ann@example.com","password":"hunter22"})")
            .status,
        200);
    EXPECT_LT(answering.elapsed(), 1000);
}

TEST(LocalBackend, ServesWithQtsOwnEventLoop)
{
    qputenv("QT_NO_GLIB", "1");
    LocalBackend backend;
    qunsetenv("QT_NO_GLIB");
    Client client(backend);
    EXPECT_EQ(client.call("GET", "/health").status, 200);
    EXPECT_TRUE(client.signUp("ann@example.com").contains("access_token"));
    EXPECT_EQ(
        client
            .call("POST", "/auth/v1/token?grant_type=password", R"({"email":"ann@example.com","password":"hunter22"})")
            .status,
        200);
}

/// A raw connection to the backend's realtime stream, opened: what follows are the client's frames.
std::unique_ptr<QTcpSocket> openedStream(const LocalBackend& backend)
{
    auto stream = silentClients(backend, 1, streamOpening(backend.publishableKey())).front().release();
    EXPECT_TRUE(waitUntil([&] { return stream->canReadLine(); }));
    EXPECT_THAT(stream->readLine().toStdString(), HasSubstr(" 101 "));
    return std::unique_ptr<QTcpSocket>(stream);
}

/// A stream as the program holds one, sending ten times a second, on a thread of its own: clients that hold places
/// from this process would otherwise keep it from sending for seconds at a time.
class SpeakingStream {
public:
    explicit SpeakingStream(const QNetworkRequest& request)
    {
        m_context->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_context,
            [this, request] {
                auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, m_context);
                auto* speaking = new QTimer(socket);
                QObject::connect(socket, &QWebSocket::textMessageReceived, [this] { ++m_answers; });
                QObject::connect(socket, &QWebSocket::connected, [this, speaking] {
                    m_isOpen = true;
                    speaking->start(100ms);
                });
                QObject::connect(socket, &QWebSocket::disconnected, [this] { m_isOpen = false; });
                QObject::connect(speaking, &QTimer::timeout,
                                 [socket] { socket->sendTextMessage(R"({"type":"session.update"})"); });
                socket->open(request);
            },
            Qt::BlockingQueuedConnection);
    }
    SpeakingStream(const SpeakingStream&) = delete;
    SpeakingStream& operator=(const SpeakingStream&) = delete;

    ~SpeakingStream()
    {
        QMetaObject::invokeMethod(
            m_context, [this] { delete m_context; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool isOpen() const { return m_isOpen; }
    int answers() const { return m_answers; }

private:
    QThread m_thread;
    QObject* m_context = new QObject;
    std::atomic<bool> m_isOpen = false;
    std::atomic<int> m_answers = 0;
};

TEST(LocalBackendBounds, ServesItsClientsWhileStreamsOrBodiesTakeEveryPlaceAndComeAgainWhenCutOff)
{
    openAsManyFilesAsAllowed();
    // More than the backend lets in at once, and each holds its place for as long as the backend lets it.
    constexpr int holders = 4100;
    const auto bodyHead = [](const LocalBackend& backend) {
        return "POST /functions/v1/recognize-speech HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "
            + backend.publishableKey().toUtf8() + "\r\nContent-Length: " + QByteArray::number(32 << 20) + "\r\n\r\n";
    };
    const std::tuple<const char*, std::function<QByteArray(const LocalBackend&)>, std::chrono::milliseconds, QByteArray>
        cases[] = {
            {"streams that ping", [](const LocalBackend& backend) { return streamOpening(backend.publishableKey()); },
             20s, pingFrame},
            {"bodies that trickle", bodyHead, 1s, "x"},
        };
    for (const auto& [name, opening, beat, eachBeat] : cases) {
        SCOPED_TRACE(name);
        LocalBackend backend;
        Client client(backend);
        const json::Value signedUp = client.signUp("ann@example.com");
        // A stream of the program's, which sends many times as often as those that hold places, keeps its own.
        const SpeakingStream stream(client.streamRequest());
        ASSERT_TRUE(waitUntil([&] { return stream.answers() > 0; }));
        const TricklingHeads held(static_cast<quint16>(QUrl(backend.address()).port()), holders, beat, opening(backend),
                                  eachBeat);
        ASSERT_TRUE(waitUntil([&] { return held.reconnections() > holders; }, 60s));
        const int answersBefore = stream.answers();

        QElapsedTimer calling;
        calling.start();
        while (calling.elapsed() < 3000)
            ASSERT_EQ(client.call("GET", "/health").status, 200);
        EXPECT_TRUE(stream.isOpen());
        EXPECT_GT(stream.answers(), answersBefore + 10);
        const Client::Answer signedIn = client.call("POST", "/auth/v1/token?grant_type=password",
                                                    R"({"email":"ann@example.com","password":"hunter22"})");
        EXPECT_EQ(signedIn.status, 200) << signedIn.text.toStdString();
        const Client::Answer refreshed = client.refresh(signedIn.body);
        EXPECT_EQ(refreshed.status, 200) << refreshed.text.toStdString();
        EXPECT_TRUE(signedUp.contains("access_token"));
    }
}

/// A frame from the client, masked as a client's must be, with a mask that leaves the payload as it is.
QByteArray clientFrame(quint8 opcode, const QByteArray& payload)
{
    QByteArray frame(2, '\0');
    frame[0] = static_cast<char>(0x80 | opcode);
    frame[1] = static_cast<char>(0x80 | payload.size());
    return frame + QByteArray(4, '\0') + payload;
}

TEST(LocalBackendBounds, HoldsLittleWhetherAStreamSendsAFrameOfGigabytesOrLeavesWhatItIsSentUnread)
{
    // A binary frame of 1.9 GB, whose payload streams on for as long as it is taken.
    QByteArray hugeFrame("\x82\xFF", 2);
    hugeFrame.resize(10);
    qToBigEndian<quint64>(1'900'000'000, hugeFrame.data() + 2);
    constexpr qint64 largestMessageMiB = 1;
    const std::tuple<const char*, QByteArray, QByteArray, qint64> cases[] = {
        {"a frame larger than the largest message", hugeFrame + QByteArray(4, '\0'), QByteArray(1 << 20, '\0'),
         largestMessageMiB + 8},
        // Each is answered, and the client reads none of the answers.
        {"pings", {}, clientFrame(0x9, QByteArray(125, 'p')).repeated(8000), largestMessageMiB + 8},
        // Each is read and answered while the system takes in the answers for the client: a few MiB at most, though
        // under a sanitizer, which is slow to reuse what was freed, some tens.
        {"events", {}, clientFrame(0x1, R"({"type":"session.update"})").repeated(32'000), 64},
    };
    for (const auto& [name, head, chunk, growthHeld] : cases) {
        SCOPED_TRACE(name);
        const qint64 mostGrowth = growthHeld + sanitizerGrowthMiB;
        const auto measured = backendWhoseMemoryIsMeasured({});
        LocalBackend& backend = *measured;
        const qint64 atStart = ProcessUse::of(backend.processID()).residentMiB;
        const std::unique_ptr<QTcpSocket> stream = openedStream(backend);
        stream->setReadBufferSize(1);
        stream->write(head);
        qint64 sent = 0;
        qint64 mostResident = 0;
        std::ignore = waitUntil(
            [&] {
                if (stream->state() == QTcpSocket::ConnectedState && stream->bytesToWrite() < chunk.size())
                    sent += stream->write(chunk);
                mostResident = std::max(mostResident, ProcessUse::of(backend.processID()).residentMiB);
                return stream->state() == QTcpSocket::UnconnectedState || mostResident - atStart >= mostGrowth;
            },
            30s);
        EXPECT_EQ(stream->state(), QTcpSocket::UnconnectedState) << sent << " bytes sent";
        EXPECT_LT(mostResident - atStart, mostGrowth);
        EXPECT_EQ(Client(backend).call("GET", "/health").status, 200);
    }
}

TEST(LocalBackendBounds, HoldsLittleWhenManyStreamsEachSendMostOfTheLargestFrameAndStop)
{
    const auto measured = backendWhoseMemoryIsMeasured({});
    LocalBackend& backend = *measured;
    Client client(backend);
    client.signUp("ann@example.com");
    const SpeakingStream speaking(client.streamRequest());
    ASSERT_TRUE(waitUntil([&] { return speaking.answers() > 0; }));

    constexpr int streams = 300;
    constexpr qint64 largestMessage = 1 << 20;
    auto held = silentClients(backend, streams, streamOpening(backend.publishableKey()));
    ASSERT_TRUE(
        waitUntil([&] { return std::ranges::all_of(held, [](const auto& one) { return one->canReadLine(); }); }, 30s));
    // What the streams themselves take is not what is bounded here.
    const qint64 atStart = ProcessUse::of(backend.processID()).residentMiB;
    // A binary frame of the largest message, of which all but its last 64 KiB is sent.
    QByteArray frame("\x82\xFF", 2);
    frame.resize(10);
    qToBigEndian<quint64>(largestMessage, frame.data() + 2);
    frame += QByteArray(4, '\0') + QByteArray(largestMessage - (64 << 10), 'x');
    for (const auto& one : held) {
        one->readAll();
        one->write(frame);
    }
    qint64 mostResident = 0;
    std::ignore = waitUntil(
        [&] {
            mostResident = std::max(mostResident, ProcessUse::of(backend.processID()).residentMiB);
            return std::ranges::all_of(held, [](const auto& one) {
                return one->state() != QTcpSocket::ConnectedState || one->bytesToWrite() == 0;
            });
        },
        30s);
    const int answersBefore = speaking.answers();
    pause(1000ms);
    mostResident = std::max(mostResident, ProcessUse::of(backend.processID()).residentMiB);

    // What they may hold in all, and what the allocator keeps of the room given up by those that were cut off, which
    // has been seen to reach twice as much again: without the bound, each would hold its frame, some hundreds of MiB.
    constexpr qint64 unfinishedFramesInAllMiB = 16;
    EXPECT_LT(mostResident - atStart, 4 * unfinishedFramesInAllMiB);
    EXPECT_TRUE(speaking.isOpen());
    EXPECT_GT(speaking.answers(), answersBefore + 5);
    EXPECT_EQ(client.call("GET", "/health").status, 200);
}

TEST(LocalBackendBounds, KeepsAnAdmittedUploadsPlaceWhileFillersTakeTheRestOfTheRoom)
{
    // Longer than the fillers take to send their bodies, during which the upload waits.
    LocalBackend backend({"--body-deadline", "10"});
    const QByteArray keyed = "POST /functions/v1/recognize-speech HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "
        + backend.publishableKey().toUtf8() + "\r\nContent-Type: multipart/form-data; boundary=B\r\nContent-Length: ";
    // About as large as the nine minutes of WAV that the program sends at the most, but not a recording: it is
    // refused once it has arrived, rather than recognised for minutes.
    const QByteArray form = "--B\r\nContent-Disposition: form-data; name=\"audio\"\r\nContent-Type: audio/wav\r\n\r\n"
        + QByteArray(17'300'000, 'x') + "\r\n--B--\r\n";
    const auto upload =
        silentClients(backend, 1, keyed + QByteArray::number(form.size()) + "\r\n\r\n" + form.first(1 << 20));
    pause(300ms);

    // Two of the largest bodies, admitted after it, fill the rest of the room and hold it.
    constexpr qint64 largest = 32 << 20;
    const auto fillers = silentClients(
        backend, 2, keyed + QByteArray::number(largest) + "\r\n\r\n" + QByteArray(largest - (1 << 20), 'x'));
    ASSERT_TRUE(waitUntil(
        [&] { return std::ranges::all_of(fillers, [](const auto& filler) { return filler->bytesToWrite() == 0; }); }));
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        for (const auto& filler : fillers) {
            if (filler->state() == QTcpSocket::ConnectedState)
                filler->write("x");
        }
    });
    trickle.start(500ms);
    pause(1000ms);

    upload[0]->write(form.sliced(1 << 20));
    ASSERT_TRUE(waitUntil([&] { return upload[0]->canReadLine(); }, 2min));
    EXPECT_THAT(upload[0]->readLine().toStdString(), AllOf(testing::Not(HasSubstr(" 503 ")), HasSubstr(" 4")));
    EXPECT_TRUE(std::ranges::any_of(fillers, [](const auto& filler) { return filler->readAll().contains(" 503 "); }));
    EXPECT_EQ(Client(backend).call("GET", "/health").status, 200);
}

/// A client that sends the head of a request and all but the last byte of its body, and then stalls; it comes again
/// whenever it is answered or cut off.
class StalledBody {
public:
    StalledBody(const LocalBackend& backend, const QByteArray& head, qint64 bodyLength)
        : m_port(static_cast<quint16>(QUrl(backend.address()).port()))
        , m_sent(head + QByteArray(bodyLength - 1, 'x'))
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
            if (m_socket.readAll().contains(" 503 "))
                ++m_refused;
            m_socket.abort();
        });
        QObject::connect(
            &m_socket, &QTcpSocket::stateChanged, &m_socket,
            [this] {
                if (m_socket.state() == QAbstractSocket::UnconnectedState)
                    send();
            },
            Qt::QueuedConnection);
        send();
    }
    StalledBody(const StalledBody&) = delete;
    StalledBody& operator=(const StalledBody&) = delete;
    ~StalledBody() { m_socket.disconnect(); }

    bool hasSentAll() const { return m_socket.state() == QTcpSocket::ConnectedState && m_socket.bytesToWrite() == 0; }
    int refused() const { return m_refused; }

private:
    void send()
    {
        m_socket.connectToHost(QHostAddress::LocalHost, m_port);
        m_socket.write(m_sent);
    }

    quint16 m_port;
    QByteArray m_sent;
    QTcpSocket m_socket;
    int m_refused = 0;
};

TEST(LocalBackendBounds, RecognisesRecordingsWhileStalledBodiesTakeAllTheRoomAndComeAgain)
{
    LocalBackend backend;
    Client client(backend);
    client.headers["Content-Type"] = "multipart/form-data; boundary=B";
    const QByteArray head = "POST /functions/v1/recognize-speech HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "
        + backend.publishableKey().toUtf8() + "\r\nContent-Length: " + QByteArray::number(32 << 20) + "\r\n\r\n";
    // One more than the room holds.
    std::vector<std::unique_ptr<StalledBody>> stalled;
    for (int index = 0; index < 3; ++index)
        stalled.push_back(std::make_unique<StalledBody>(backend, head, 32 << 20));
    ASSERT_TRUE(waitUntil(
        [&] { return std::ranges::count_if(stalled, [](const auto& one) { return one->hasSentAll(); }) >= 2; }, 30s));

    // Five seconds of speech, as the program sends a recording.
    QByteArray pcm = speech("numbers.raw");
    pcm += QByteArray(5 * 32'000 - pcm.size(), '\0');
    const QByteArray form = recognitionForm(pcm);
    int recognised = 0;
    for (int recording = 0; recording < 20; ++recording) {
        const Client::Answer answer = client.call("POST", "/functions/v1/recognize-speech", form);
        recognised += answer.status == 200 ? 1 : 0;
    }
    EXPECT_GE(recognised, 18);
    // The stalled ones gave way to them, and came again.
    int refused = 0;
    for (const auto& one : stalled)
        refused += one->refused();
    EXPECT_GT(refused, 10);
    EXPECT_EQ(client.call("GET", "/health").status, 200);
}

/// A client's frame of a message that goes on: the first, or one that continues it.
QByteArray unfinishedFrame(bool isFirst, const QByteArray& payload)
{
    QByteArray frame(2, '\0');
    frame[0] = static_cast<char>(isFirst ? 0x2 : 0x0);
    if (payload.size() < 126) {
        frame[1] = static_cast<char>(0x80 | payload.size());
    } else {
        frame[1] = static_cast<char>(0x80 | 126);
        frame.resize(4);
        qToBigEndian<quint16>(static_cast<quint16>(payload.size()), frame.data() + 2);
    }
    return frame + QByteArray(4, '\0') + payload;
}

/// Streams that send the empty frames of a message that never ends, as fast as they can, each on a thread of its own,
/// and open again when cut off.
class EmptyFrames {
public:
    EmptyFrames(const LocalBackend& backend, int count)
    {
        const auto port = static_cast<quint16>(QUrl(backend.address()).port());
        const QByteArray opening = streamOpening(backend.publishableKey());
        for (int index = 0; index < count; ++index)
            m_threads.emplace_back([this, port, opening](const std::stop_token& stop) { send(port, opening, stop); });
    }

    qint64 sent() const { return m_sent; }

private:
    void send(quint16 port, const QByteArray& opening, const std::stop_token& stop)
    {
        const QByteArray frames = unfinishedFrame(false, {}).repeated(64 << 10);
        while (!stop.stop_requested()) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            socket.write(opening);
            if (!socket.waitForConnected(1000) || !socket.waitForReadyRead(1000) || !socket.readAll().contains(" 101 "))
                continue;
            socket.write(unfinishedFrame(true, {}));
            while (!stop.stop_requested() && socket.state() == QTcpSocket::ConnectedState) {
                if (socket.bytesToWrite() < frames.size())
                    socket.write(frames);
                const qint64 before = socket.bytesToWrite();
                if (socket.waitForBytesWritten(100))
                    m_sent += std::max<qint64>(0, before - socket.bytesToWrite());
            }
        }
    }

    std::atomic<qint64> m_sent = 0;
    std::vector<std::jthread> m_threads;
};

TEST(LocalBackendBounds, HoldsLittleAndAnswersWhileStreamsSendMessagesThatNeverEnd)
{
    openAsManyFilesAsAllowed();
    // Streams that each send 1,000 KiB as twenty frames of one message, short of the largest, and then a small frame
    // a second; or streams that send empty frames of one message as fast as they can.
    const std::tuple<const char*, int, int> cases[] = {
        {"messages that gather a MiB", 150, 0},
        {"messages of endless empty frames", 0, 4},
    };
    for (const auto& [name, streams, flooders] : cases) {
        SCOPED_TRACE(name);
        const auto measured = backendWhoseMemoryIsMeasured({"--stream-deadline", "5"});
        LocalBackend& backend = *measured;
        Client client(backend);
        client.signUp("ann@example.com");
        const SpeakingStream speaking(client.streamRequest());
        ASSERT_TRUE(waitUntil([&] { return speaking.answers() > 0; }));

        auto endless = silentClients(backend, streams, streamOpening(backend.publishableKey()));
        ASSERT_TRUE(waitUntil(
            [&] { return std::ranges::all_of(endless, [](const auto& one) { return one->canReadLine(); }); }, 30s));
        const qint64 atStart = ProcessUse::of(backend.processID()).residentMiB;
        for (const auto& one : endless) {
            one->readAll();
            one->write(unfinishedFrame(true, QByteArray(50 << 10, 'x')));
            for (int frame = 1; frame < 20; ++frame)
                one->write(unfinishedFrame(false, QByteArray(50 << 10, 'x')));
        }
        QTimer trickle;
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            for (const auto& one : endless) {
                if (one->state() == QTcpSocket::ConnectedState)
                    one->write(unfinishedFrame(false, "x"));
            }
        });
        trickle.start(1s);
        const EmptyFrames flooding(backend, flooders);

        QElapsedTimer sending;
        sending.start();
        qint64 mostResident = 0;
        qint64 slowestHealth = 0;
        const int answersBefore = speaking.answers();
        // Two of the streams' deadlines.
        while (sending.elapsed() < 10'000 && (flooders > 0 || !allClosed(endless))) {
            QElapsedTimer calling;
            calling.start();
            ASSERT_EQ(client.call("GET", "/health").status, 200);
            slowestHealth = std::max(slowestHealth, calling.elapsed());
            mostResident = std::max(mostResident, ProcessUse::of(backend.processID()).residentMiB);
            pause(100ms);
        }
        EXPECT_TRUE(allClosed(endless));
        EXPECT_LT(mostResident - atStart, 48 + sanitizerGrowthMiB);
        EXPECT_LT(slowestHealth, 300 * sanitizerSlowdown);
        EXPECT_GE(flooding.sent(), flooders << 20);
        EXPECT_TRUE(speaking.isOpen());
        EXPECT_GT(speaking.answers(), answersBefore + 10);
    }
}

TEST(LocalBackendBounds, AnswersAndKeepsAStreamOfTheProgramsWhileThousandsOfStreamsSendEventsAndComeAgain)
{
    openAsManyFilesAsAllowed();
    LocalBackend backend;
    Client client(backend);
    client.signUp("ann@example.com");
    // More than the backend lets in, each of an install of its own, so that those cut off come again at once.
    constexpr int streams = 4100;
    const TricklingHeads sending(
        static_cast<quint16>(QUrl(backend.address()).port()), streams, 20s,
        [&](std::size_t index) { return streamOpening(backend.publishableKey(), "install-" + QString::number(index)); },
        eventFrame);
    ASSERT_TRUE(waitUntil([&] { return sending.reconnections() > streams; }, 60s));

    for (int opened = 0; opened < 3; ++opened) {
        QElapsedTimer answering;
        answering.start();
        const SpeakingStream speaking(client.streamRequest());
        ASSERT_TRUE(waitUntil([&] { return speaking.answers() > 0 || answering.elapsed() > 10'000; }, 15s));
        EXPECT_LT(answering.elapsed(), 2000);
        qint64 slowestHealth = 0;
        for (int call = 0; call < 10; ++call) {
            QElapsedTimer calling;
            calling.start();
            ASSERT_EQ(client.call("GET", "/health").status, 200);
            slowestHealth = std::max(slowestHealth, calling.elapsed());
        }
        EXPECT_LT(slowestHealth, 500 * sanitizerSlowdown);
        EXPECT_TRUE(speaking.isOpen());
    }
}

TEST(LocalBackendBounds, LooksAtWhatABodyHasSentBeforeCuttingItAsSilentWhenPlacesRunOut)
{
    // 40 places, of which streams and bodies in progress take 30.
    LocalBackend backend({}, 104);
    Client(backend).signUp("ann@example.com");
    const QByteArray body = R"({"email":"ann@example.com","password":"hunter22"})";
    const QByteArray head = "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                            "application/json\r\napikey: "
        + backend.publishableKey().toUtf8() + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    // Each has passed something since it began, and so has not passed nothing for longest.
    constexpr int pairs = 5;
    const auto fillers = silentClients(backend, 30 - pairs, head);
    pause(300ms);
    for (const auto& filler : fillers)
        filler->write(body.first(1));
    // Each latecomer connected before a sign-in of the program's, so that the loop may read its head first once it
    // runs again: their bodies then take more than the places.
    std::vector<std::unique_ptr<QTcpSocket>> latecomers;
    std::vector<std::unique_ptr<QTcpSocket>> programs;
    for (int pair = 0; pair < pairs; ++pair) {
        latecomers.push_back(std::move(silentClients(backend, 1, head.chopped(1)).front()));
        pause(50ms);
        programs.push_back(std::move(silentClients(backend, 1, head).front()));
        pause(50ms);
    }
    pause(300ms);

    // The program's bodies wait in their sockets while the backend is held.
    ASSERT_EQ(::kill(static_cast<pid_t>(backend.processID()), SIGSTOP), 0);
    for (int pair = 0; pair < pairs; ++pair) {
        programs[pair]->write(body);
        latecomers[pair]->write(head.right(1));
    }
    pause(300ms);
    ASSERT_EQ(::kill(static_cast<pid_t>(backend.processID()), SIGCONT), 0);

    for (const auto& program : programs) {
        ASSERT_TRUE(waitUntil([&] { return program->canReadLine(); }));
        EXPECT_THAT(program->readLine().toStdString(), HasSubstr(" 200 "));
    }
}

} // namespace
} // namespace tavelin::test
