// The two waits of a dictation, each from the release of the real key, and the HUD's word that the text has arrived.
#include "app/AppServices.h"
#include "app/GlobalShortcuts.h"
#include "base/EventLoopScheduler.h"
#include "base/Format.h"
#include "bench/support/Measuring.h"
#include "hud/RecordingHUD.h"
#include "panel/ControlPanelViewModel.h"
#include "platform/linux/X11Connection.h"
#include "support/app/WholeProgram.h"
#include "support/desktop/RealDesktop.h"
#include "support/engine/EngineFixture.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/TargetProgram.h"

#include <QHttpServer>
#include <QScreen>
#include <QTest>
#include <QWebSocket>

#include <X11/extensions/XTest.h>

#include <chrono>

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

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// The real reader of the focused field, noting when each answer comes back. The paste learns that its text has
/// arrived from the last answer before the HUD says so.
class StampedAccessibility final : public Accessibility {
public:
    explicit StampedAccessibility(Accessibility& real)
        : m_real(real)
    {
    }

    Clock::time_point lastAnswer;

    void readFocusedElement(ProcessID process, const QString& windowTitle, Seconds limit,
                            Callback<std::optional<FocusedElement>> completion) override
    {
        m_real.readFocusedElement(process, windowTitle, limit,
                                  [this, completion = std::move(completion)](std::optional<FocusedElement> element) {
                                      lastAnswer = Clock::now();
                                      notify(completion, std::move(element));
                                  });
    }

private:
    Accessibility& m_real;
};

/// Notes when the HUD's window first paints the inserted result.
class InsertedLookWatch final : public QObject {
public:
    explicit InsertedLookWatch(RecordingHUD& hud)
        : m_hud(hud)
    {
        hud.window().installEventFilter(this);
    }

    std::optional<Clock::time_point> painted;

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || painted)
            return false;
        const std::optional<HUDState> state = m_hud.model.state();
        const auto* result = state ? std::get_if<RecordingHUD::Result>(&*state) : nullptr;
        if (result && result->inserted)
            painted = Clock::now();
        return false;
    }

    RecordingHUD& m_hud;
};

/// The engine on the real desktop and a real field; only the microphone, the stream and the language model are
/// made up, so that nothing but the paste and the HUD takes time.
struct PasteToHUD : RealDesktop {
    PasteToHUD() { engine.launchOn(scheduler, stampedServices, engine.screenCapture, engine.textRecognizer); }

    /// Records, and has the stream recognise a text short enough to be delivered as it is.
    void dictate(const QString& transcript)
    {
        engine.recordInRealTime();
        engine.stopInRealTime(transcript);
    }

    StampedAccessibility stamped{platform.accessibility};
    DesktopPlatform stampedPlatform{platform.keyboard,     stamped,
                                    platform.clipboard,    platform.primarySelection,
                                    platform.workspace,    platform.permissions,
                                    platform.outsideClicks};
    DesktopServices stampedServices{scheduler, stampedPlatform};
    EngineFixture engine;
};

TEST_F(PasteToHUD, ArrivalToInsertedLook)
{
    const QString text = "好的";
    TargetProgram field(Kind::qtField);
    RecordingHUD& hud = engine.controller->hud();

    std::vector<double> fromConfirmation;
    std::vector<double> fromField;
    for (int run = 1; run <= runs; ++run) {
        const InsertedLookWatch watch(hud);
        std::optional<Clock::time_point> inField;
        std::optional<Clock::time_point> onScreen;
        dictate(text);
        ASSERT_TRUE(waitUntil([&] {
            if (!inField && field.contents().count(text) == run)
                inField = Clock::now();
            if (watch.painted && !onScreen) {
                // A round trip, so that the display server has taken what was painted.
                hud.window().screen()->grabWindow(0, 0, 0, 1, 1);
                onScreen = Clock::now();
            }
            return inField && onScreen;
        }));
        fromConfirmation.push_back(millisecondsBetween(stamped.lastAnswer, *onScreen));
        fromField.push_back(millisecondsBetween(*inField, *onScreen));
        // The HUD goes, and the field has been read back, before the next dictation.
        ASSERT_TRUE(waitUntil([&] { return !engine.hudState(); }));
        QTest::qWait(500);
    }
    bench::report(
        {.name = "Paste's arrival to the HUD's inserted look", .value = bench::median(fromConfirmation), .target = 16});
    // What the user sees wait: the paste gives its word only after the grace in which a browser may fetch again
    // (100 ms) and a look at the field (60 ms at most).
    bench::report(
        {.name = "Text in the field to the HUD's inserted look", .value = bench::median(fromField), .target = 160});
}

} // namespace
} // namespace tavelin::test
