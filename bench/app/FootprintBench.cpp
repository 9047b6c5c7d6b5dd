// What the whole program costs to start and to keep while it waits, each beside a bare Qt program in the tray that is
// measured in the same run.
#include "base/Files.h"
#include "bench/support/Measuring.h"
#include "support/app/WholeProgram.h"
#include "support/audio/Speech.h"
#include "support/common/ProcessStatistics.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/TargetProgram.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>

namespace tavelin::test {
namespace {

constexpr int starts = 7;
/// Long enough for what a start leaves to do, such as the first look for an update, to be over.
constexpr int settlingMs = 8000;
constexpr int countingMs = 20000;
/// What the allocator may keep for the next recording once a long one is over.
constexpr double keptMiB = 10;

struct Footprint : WholeProgram {
    static constexpr auto armed = "全局快捷键已启用";

    /// From the start of the process until it prints the line.
    double millisecondsUntil(std::optional<AppProcess>& process, const QString& program, const QString& line) const
    {
        return bench::milliseconds(
            [&] { EXPECT_TRUE(process.emplace(environment, QStringList{}, program).prints(line)); });
    }

    /// Once the start is over: a close pressed at once is lost now and then, for reasons not yet known.
    void closeControlPanel() const
    {
        QTest::qWait(settlingMs);
        runTool("xdotool", {"key", "alt+F4"});
        ASSERT_TRUE(waitUntil([this] { return !isInFront(); })) << activeWindowTitle().toStdString();
    }

    /// The anonymous part, which is where a recording lives. The whole changes with the other programs that happen
    /// to share its libraries, by as much as the recording itself.
    static double megabytes(const AppProcess& process) { return anonymousSetSize(process.id()).value_or(0); }
};

TEST_F(Footprint, StartAndIdle)
{
    std::vector<double> ours, bare;
    for (int run = 0; run < starts; ++run) {
        std::optional<AppProcess> floor;
        bare.push_back(millisecondsUntil(floor, programPath("bare-tray"), "ready"));
        floor.reset();
        ours.push_back(millisecondsUntil(app, programPath("tavelin"), armed));
        ASSERT_TRUE(waitUntil([this] { return isInFront(); }));
        quit();
    }
    bench::report({.name = "Start to shortcuts armed (floor: a bare Qt tray program)",
                   .value = median(ours),
                   .floor = median(bare),
                   .target = 3});

    // Each alone, because two programs on the same libraries share their pages, and each would count only half. A
    // page of Chinese draws with a far larger font. The wake-ups are counted in the first.
    struct Idle {
        QString language;
        QString figure;
        double size = 0;
    };
    std::array<Idle, 2> idle{{{"English", "Idle, control panel closed: PSS, Qt counted whole (floor: bare Qt tray)"},
                              {"简体中文", "Idle, the same in Chinese (floor: bare Qt tray)"}}};
    qint64 wakeUps = 0;
    for (Idle& run : idle) {
        prefer([&](UserPreferences& stored) { stored.interfaceLanguage = run.language; });
        launch();
        closeControlPanel();
        QTest::qWait(settlingMs);
        run.size = proportionalSetSizeAsOnlyQtProgram(app->id()).value_or(0);
        if (&run == &idle.front()) {
            const std::map<QString, qint64> before = contextSwitchesByThread(app->id());
            QTest::qWait(countingMs);
            for (const auto& [thread, count] : contextSwitchesByThread(app->id()))
                wakeUps += count - (before.contains(thread) ? before.at(thread) : 0);
        }
        quit();
    }

    AppProcess floor(environment, {}, programPath("bare-tray"));
    ASSERT_TRUE(floor.prints("ready"));
    QTest::qWait(settlingMs);
    const double floorSize = proportionalSetSizeAsOnlyQtProgram(floor.id()).value_or(0);
    for (const Idle& run : idle)
        bench::report({.name = run.figure, .value = run.size, .unit = "MiB", .floor = floorSize, .target = 2.5});
    bench::report({.name = "Idle with the control panel closed, wake-ups",
                   .value = static_cast<double>(wakeUps) / (countingMs / 1000.0),
                   .unit = "/s",
                   .target = 1});
}

// The whole program through the longest recording it allows, in real time: nine minutes and more.
TEST_F(Footprint, TheLongestDictation)
{
    constexpr int longest = 540;
    QTemporaryDir folder;
    const QString speech = folder.filePath("speech.raw");
    const QByteArray phrase = readFile(spokenFile).value();
    const qsizetype bytes = qsizetype{longest} * 16'000 * 2;
    ASSERT_TRUE(writePrivateFile(speech, phrase.repeated(bytes / phrase.size() + 1).first(bytes)));

    launch();
    closeControlPanel();
    TargetProgram field(TargetProgram::Kind::qtField);
    QTest::qWait(settlingMs);
    const double idle = megabytes(*app);

    double peak = idle;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, megabytes(*app)); });
    sampler.start(1s);
    beginDictation();
    speakIntoMicrophone(speech);
    if (isMicrophoneOpen())
        endDictation();
    const DictationHistoryItem item =
        awaitHistoryItem([](const DictationHistoryItem& item) { return item.durationSeconds > 500; });
    EXPECT_EQ(item.status, DictationHistoryStatus::inserted);
    QTest::qWait(settlingMs);
    sampler.stop();
    bench::report({.name = "Memory above idle at the peak of a 540 s dictation",
                   .value = peak - idle,
                   .unit = "MiB",
                   .target = 100});
    bench::report({.name = "Memory kept after a 540 s dictation",
                   .value = megabytes(*app) - idle,
                   .unit = "MiB",
                   .target = keptMiB});
}

} // namespace
} // namespace tavelin::test
