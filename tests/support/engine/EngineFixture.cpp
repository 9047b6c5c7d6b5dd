#include "support/engine/EngineFixture.h"

#include "base/Json.h"
#include "support/common/Testing.h"

#include <QTest>

#include <algorithm>
#include <stdexcept>

namespace tavelin::test {

EngineFixture::EngineFixture()
{
    store.setLastReadyGuidanceShownAt(scheduler.now());
    launch();
    scheduler.advance(2s);
}

void EngineFixture::launch()
{
    launchOn(scheduler, desktop.services, screenCapture, textRecognizer);
}

void EngineFixture::launchOn(Scheduler& time, DesktopServices& services, ScreenCapture& capture,
                             TextRecognizer& recognizer)
{
    controller.emplace(EngineEnvironment{store, usage, build, time, urlSession, webSockets, sound, services, llm, sync,
                                         quota, sessionRefresher, synthesizer, capture, recognizer});
    controller->onStatusChange = [this](const QString& line) { statuses.append(line); };
}

void EngineFixture::beginRecording(CaptureIntent intent)
{
    const std::size_t earlierConnections = webSockets.connections.size();
    controller->startDictation(intent);
    settle();
    if (webSockets.connections.size() > earlierConnections)
        webSockets.connections.back().confirmSends();
}

void EngineFixture::speak(Seconds duration)
{
    sound.speak(duration);
    scheduler.advance(duration);
}

void EngineFixture::endRecording()
{
    controller->stopDictation();
    scheduler.advance(0.2s);
}

void EngineFixture::record(CaptureIntent intent)
{
    beginRecording(intent);
    speak(1s);
    endRecording();
}

void EngineFixture::finishStream(const QString& transcript, std::optional<std::size_t> connection)
{
    const auto& stream = webSockets.connections.at(connection.value_or(webSockets.connections.size() - 1));
    stream.receive(json::serialize(
        {{"type", "conversation.item.input_audio_transcription.completed"}, {"transcript", transcript.toStdString()}}));
    stream.receive(R"({"type":"session.finished"})");
    settle();
}

void EngineFixture::dictate(const QString& transcript, CaptureIntent intent)
{
    record(intent);
    finishStream(transcript);
}

void EngineFixture::recordInRealTime()
{
    const std::size_t earlier = webSockets.connections.size();
    controller->startDictation(CaptureIntent::dictation);
    ASSERT_TRUE(waitUntil([&] { return webSockets.connections.size() > earlier; }));
    webSockets.connections.back().confirmSends();
    ASSERT_TRUE(waitUntil([&] { return sound.isRecording(); }));
    sound.speak(1s);
    // A recording is as long as the clock says, and a very short one is dropped.
    QTest::qWait(600);
}

void EngineFixture::stopInRealTime(const QString& transcript)
{
    controller->stopDictation();
    ASSERT_TRUE(waitUntil([&] {
        webSockets.connections.back().confirmSends();
        return std::ranges::any_of(webSockets.connections.back().sent,
                                   [](const QByteArray& frame) { return frame.contains("session.finish"); });
    }));
    finishStream(transcript);
}

FakeLLMClient::Call& EngineFixture::llmCall()
{
    settle();
    if (!llm.pending())
        throw std::runtime_error("no request waits for the language model");
    return *llm.pending();
}

FakeURLSession::Exchange& EngineFixture::request(const QString& pathEnd)
{
    if (!waitUntil([&] { return urlSession.pending(pathEnd) != nullptr; }))
        throw std::runtime_error("no request went to " + pathEnd.toStdString());
    return *urlSession.pending(pathEnd);
}

Seconds EngineFixture::timeUntilHUDChanges()
{
    constexpr auto step = 100ms;
    constexpr auto limit = 20s;
    const std::optional<HUDState> before = hudState();
    auto passed = 0ms;
    for (; hudState() == before && passed < limit; passed += step)
        scheduler.advance(step);
    return passed;
}

QStringList EngineFixture::syncedRows(const QString& table)
{
    QStringList rows;
    settle();
    while (FakeURLSession::Exchange* write = urlSession.pending("/rest/v1/" + table)) {
        rows.append(QString::fromUtf8(write->request.body));
        write->answer(201, "");
        settle();
    }
    return rows;
}

} // namespace tavelin::test
