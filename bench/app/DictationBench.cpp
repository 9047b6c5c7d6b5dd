// The two waits of a dictation, each from the release of the real key.
#include "app/AppServices.h"
#include "app/GlobalShortcuts.h"
#include "base/EventLoopScheduler.h"
#include "base/Format.h"
#include "bench/support/Measuring.h"
#include "hud/RecordingHUD.h"
#include "panel/ControlPanelViewModel.h"
#include "platform/linux/X11Connection.h"
#include "support/app/WholeProgram.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/TargetProgram.h"

#include <QHttpServer>
#include <QWebSocket>

#include <X11/extensions/XTest.h>

namespace tavelin::test {
namespace {

constexpr int runs = 11;

/// Recognises and processes every dictation the moment it is asked to.
class InstantServer {
public:
    static constexpr auto result = "Go forward ten meters.";

    InstantServer()
    {
        m_server.route("/functions/v1/realtime-asr", [](QHttpServerResponder&&) {});
        m_server.route("/functions/v1/process-dictation", [] { return format(R"({"processedText":"{}"})", result); });
        QObject::connect(&m_server, &QHttpServer::newWebSocketConnection, &m_server,
                         [this] { serveStream(m_server.nextPendingWebSocketConnection().release()); });
        address = format("http://127.0.0.1:{}", m_server.listen(QHostAddress::LocalHost));
    }

    QString address;
    int framesOfLatestStream = 0;

private:
    void serveStream(QWebSocket* stream)
    {
        framesOfLatestStream = 0;
        stream->setParent(&m_server);
        QObject::connect(stream, &QWebSocket::textMessageReceived, stream, [this, stream](const QString& frame) {
            ++framesOfLatestStream;
            if (!frame.contains("session.finish"))
                return;
            stream->sendTextMessage(R"({"type":"conversation.item.input_audio_transcription.completed",)"
                                    R"("transcript":"go forward ten meters"})");
            stream->sendTextMessage(R"({"type":"session.finished"})");
        });
    }

    QHttpServer m_server;
};

struct DictationBench : WholeProgram {
    InstantServer server;
    // A connection of our own: starting a tool would take much of the time that is measured.
    std::unique_ptr<X11Connection> user = X11Connection::open();

    double millisecondsFromTapUntil(const std::function<bool()>& condition) const
    {
        return bench::milliseconds([&] {
            for (const bool isDown : {true, false})
                XTestFakeKeyEvent(user->display(), keycode::rightControl, isDown, CurrentTime);
            XSync(user->display(), False);
            EXPECT_TRUE(waitUntil(condition));
        });
    }
};

// The program's own services in this process, where the level meter tells of the first block of samples.
TEST_F(DictationBench, KeyTapToFirstSample)
{
    QProcess noise;
    noise.start("paplay", {"--device=voice", "--raw", "--latency-msec=20", "/dev/urandom"});

    EventLoopScheduler scheduler;
    BuildValues build = backend.buildValues();
    build.apiURL = server.address;
    AppServices services(scheduler, build, folders, nullptr, {});
    ControlPanelViewModel model(services.forPanel());
    GlobalShortcuts shortcuts(model, services.desktop.platform.keyboard);
    services.system.whenReady([&] { shortcuts.registerGlobalShortcuts(GlobalShortcuts::Occasion::launch); });
    ASSERT_TRUE(waitUntil([&] { return model.statusMessage() == "全局快捷键已启用"; }));
    const TargetProgram editor(TargetProgram::Kind::gtkEditor);

    Observed<float>& level = services.dictation.hud().model.level;
    std::vector<double> times(runs);
    for (double& time : times) {
        level.set(0);
        time = millisecondsFromTapUntil([&] { return level() > 0; });
        services.dictation.cancelDictation();
        ASSERT_TRUE(waitUntil([] { return !isMicrophoneOpen(); }));
    }
    bench::report({.name = "Key tap to first captured sample", .value = bench::median(times), .target = 120});
    noise.kill();
    noise.waitForFinished();
}

TEST_F(DictationBench, StopTapToText)
{
    constexpr int framesOfHalfASecond = 6;
    environment.insert("ORVEL_API_URL", server.address);
    launch();
    TargetProgram field(TargetProgram::Kind::qtField);

    std::vector<double> times;
    for (int run = 1; run <= runs; ++run) {
        server.framesOfLatestStream = 0;
        beginDictation();
        ASSERT_TRUE(waitUntil([&] { return server.framesOfLatestStream > framesOfHalfASecond; }));
        times.push_back(millisecondsFromTapUntil([&] { return field.contents().count(InstantServer::result) == run; }));
    }
    bench::report({.name = "Stop tap to text in the field", .value = bench::median(times), .target = 260});
}

} // namespace
} // namespace tavelin::test
