// Many dictations into real applications, with the backend, the stream, the target and the sound server failing at
// random in between. Not part of the test run: scripts/soak starts it.
//
//   TAVELIN_SOAK_DICTATIONS    how many (300 unless given)
//   TAVELIN_SOAK_SEED          repeats the choices of an earlier run, which prints its seed
#include "base/Enum.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "platform/linux/X11Connection.h"
#include "support/app/WholeProgram.h"
#include "support/audio/Speech.h"
#include "support/common/ProcessStatistics.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/SoundServerProcess.h"
#include "support/platform_linux/TargetProgram.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTimer>

#include <X11/Xlib.h>

#include <iostream>
#include <random>

namespace tavelin::test {
namespace {

using Kind = TargetProgram::Kind;

enum class Fault { none, backendDown, backendKilled, streamCut, targetFrozen, soundServerRestarted };
constexpr auto rawValues(Fault)
{
    return std::array{"none", "backend down", "backend killed", "stream cut", "target frozen", "sound restart"};
}

/// How long one dictation may take with every wait at its limit; the whole run stops after that many of them.
constexpr auto longestDictation = 90s;
/// The first dictations fill caches and pools; from then on memory must stay level.
constexpr int warmUp = 20;
constexpr double allowedGrowthMiB = 8;
constexpr auto userVolume = "70%";

QString nameOf(Kind kind)
{
    switch (kind) {
    case Kind::gtkEditor: return "mousepad";
    case Kind::gtkTerminal: return "xfce4-terminal";
    case Kind::xterm: return "xterm";
    case Kind::browser: return "chromium";
    case Kind::qtField:
    case Kind::qtPassword: break;
    }
    return "qt-field";
}

bool isAnyKeyDown(const X11Connection& connection)
{
    std::array<char, 32> keys{};
    XQueryKeymap(connection.display(), keys.data());
    return std::ranges::any_of(keys, [](char bits) { return bits != 0; });
}

struct Soak : WholeProgram {
    std::mt19937 random{seed()};
    std::unique_ptr<X11Connection> x11 = X11Connection::open();
    std::vector<Kind> targets{Kind::gtkEditor, Kind::gtkTerminal, Kind::xterm};
    /// After each dictation, in MiB: the whole, and its anonymous part, by which memory is judged.
    std::vector<double> memory, anonymousMemory;
    std::map<QString, int> outcomes;

    Soak()
    {
        prefer([](UserPreferences& stored) { stored.muteAudioWhenDictating = true; });
        runTool("pactl", {"set-sink-volume", "speakers", userVolume});
        if (!QStandardPaths::findExecutable("chromium").isEmpty())
            targets.push_back(Kind::browser);
    }

    static unsigned seed()
    {
        static const unsigned chosen = !qEnvironmentVariableIsEmpty("TAVELIN_SOAK_SEED")
            ? qEnvironmentVariableIntValue("TAVELIN_SOAK_SEED")
            : std::random_device()();
        return chosen;
    }

    int below(int bound) { return std::uniform_int_distribution(0, bound - 1)(random); }
    std::chrono::milliseconds between(int fromMs, int toMs)
    {
        return std::chrono::milliseconds(std::uniform_int_distribution(fromMs, toMs)(random));
    }

    /// Half of the dictations go undisturbed; the rest meet one fault each.
    Fault chooseFault()
    {
        return below(2) == 0 ? Fault::none : static_cast<Fault>(1 + below(allCases<Fault>().size() - 1));
    }

    void closeControlPanel() const
    {
        runTool("xdotool", {"key", "alt+F4"});
        EXPECT_TRUE(waitUntil([this] { return !isInFront(); }));
    }

    void relaunch()
    {
        launch();
        closeControlPanel();
    }

    static void restartSoundServer(const SoundServerProcess& server)
    {
        server.start();
        EXPECT_TRUE(waitUntil([] { return runTool("pactl", {"list", "short", "sources"}).contains("microphone"); }));
        runTool("pactl", {"set-default-sink", "speakers"});
        runTool("pactl", {"set-default-source", "microphone"});
        // Our server keeps no volumes over a restart; the user's usually does.
        runTool("pactl", {"set-sink-volume", "speakers", userVolume});
    }

    /// Records the dictation, with its fault worked in at its moment.
    void dictate(Fault fault, TargetProgram& target)
    {
        if (fault == Fault::backendDown)
            backend.kill();
        beginDictation();
        if (fault == Fault::backendKilled || fault == Fault::streamCut)
            QTimer::singleShot(between(200, 1500),
                               [this, fault] { fault == Fault::streamCut ? backend.restart() : backend.kill(); });
        speakIntoMicrophone();
        if (fault == Fault::soundServerRestarted) {
            const SoundServerProcess server;
            server.sendSignal(SIGKILL);
            EXPECT_TRUE(waitUntil([] { return !isMicrophoneOpen(); }));
            restartSoundServer(server);
        }
        if (fault == Fault::targetFrozen) {
            target.freeze();
            QTimer::singleShot(between(200, 3000), [&target] { target.thaw(); });
        }
        if (isMicrophoneOpen())
            endDictation();
    }

    /// An item is written as inserted before its paste is judged: a refused paste makes it generated, and one that
    /// arrived is followed by the read of the field.
    static bool isSettled(const DictationHistoryItem& item)
    {
        return !item.inserted || item.editedTextStatus != EditedTextExtractionStatus::notExtracted;
    }

    /// The dictation's own history item, once it has come and settled.
    std::optional<DictationHistoryItem> itemAfter(const std::optional<QUuid>& previous) const
    {
        std::optional<DictationHistoryItem> found;
        std::ignore = waitUntil(
            [&] {
                const std::vector<DictationHistoryItem> items = history();
                if (!items.empty() && items.front().id != previous)
                    found = items.front();
                return found && isSettled(*found);
            },
            60s);
        return found;
    }

    /// Whether the user is told something, for a dictation that did not end as text.
    bool isToldOfIt()
    {
        return waitUntil([&] { return !screen().texts().isEmpty(); }, 10s);
    }

    /// What became of it, in a word; a failure of the test when it is not one of the two good ends.
    QString judge(const std::optional<DictationHistoryItem>& item, TargetProgram& target)
    {
        if (!item) {
            ADD_FAILURE() << "no history item";
            return "no item";
        }
        const QString status = rawValue(item->status);
        if (!isSettled(*item)) {
            ADD_FAILURE() << "its paste was never judged";
            return status + ", unsettled";
        }
        if (item->editedTextStatus == EditedTextExtractionStatus::failed) {
            const bool told = isToldOfIt();
            EXPECT_TRUE(told) << "the paste failed without a word";
            return status + (told ? ", paste refused" : ", paste refused silently");
        }
        if (item->inserted) {
            QString contents;
            const bool arrived =
                waitUntil([&] { return (contents = target.contents()).contains(item->processedText); });
            EXPECT_TRUE(arrived) << "inserted \"" << item->processedText.toStdString() << "\", but the target holds \""
                                 << contents.toStdString() << '"';
            return arrived ? status : status + ", not in the target";
        }
        if (item->status == DictationHistoryStatus::failed) {
            const bool told = isToldOfIt();
            EXPECT_TRUE(told) << "failed without a word: " << item->errorMessage.value_or("").toStdString();
            return told ? status : status + " silently";
        }
        ADD_FAILURE() << "ended as " << status.toStdString();
        return status;
    }

    /// Nothing of the dictation may stay behind: the program runs, and no key, mute or HUD is left.
    void expectNothingLeft()
    {
        EXPECT_TRUE(waitUntil([this] { return !isAnyKeyDown(*x11); })) << "a key is stuck";
        EXPECT_TRUE(volumeBecomes(userVolume)) << "the speakers are still muted";
        EXPECT_TRUE(waitUntil([this] { return screen().elements().empty(); }))
            << "the HUD stays: " << screen().texts().join(" | ").toStdString();
    }

    static void printCurve(const char* title, const std::vector<double>& sizes)
    {
        std::cout << title << " in MiB after each dictation:";
        for (std::size_t index = 0; index < sizes.size(); ++index) {
            if (index % 10 == 0)
                std::cout << '\n' << QString::number(index + 1).rightJustified(5).toStdString() << ':';
            std::cout << ' ' << fixed(sizes[index], 1).toStdString();
        }
        std::cout << std::endl;
    }
};

TEST_F(Soak, EveryDictationEndsWellOrVisiblyAndLeavesNothingBehind)
{
    const int count = !qEnvironmentVariableIsEmpty("TAVELIN_SOAK_DICTATIONS")
        ? qEnvironmentVariableIntValue("TAVELIN_SOAK_DICTATIONS")
        : 300;
    std::cout << format("{} dictations, seed {}", count, seed()).toStdString() << std::endl;
    relaunch();

    const QDeadlineTimer deadline(count * longestDictation);
    for (int number = 1; number <= count; ++number) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "out of time after " << number - 1 << " dictations";
            break;
        }
        const Kind kind = targets[below(static_cast<int>(targets.size()))];
        const Fault fault = chooseFault();
        const int failuresBefore = testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        {
            SCOPED_TRACE(format("dictation {} into {}, {}", number, nameOf(kind), rawValue(fault)));
            const std::vector<DictationHistoryItem> before = history();
            const auto previous = before.empty() ? std::nullopt : std::make_optional(before.front().id);

            TargetProgram target(kind);
            dictate(fault, target);
            const QString outcome = judge(itemAfter(previous), target);
            ++outcomes[outcome];
            if (fault == Fault::backendDown || fault == Fault::backendKilled)
                backend.restart();
            target.thaw();
            std::cout << QString::number(number).rightJustified(5).toStdString() << ' '
                      << nameOf(kind).leftJustified(15).toStdString() << rawValue(fault).leftJustified(15).toStdString()
                      << outcome.toStdString() << std::endl;

            if (!app->isRunning()) {
                ADD_FAILURE() << "the program has ended:\n" << app->output().toStdString();
                relaunch();
            }
            expectNothingLeft();
        }
        if (const auto size = proportionalSetSize(app->id()), anonymous = anonymousSetSize(app->id());
            size && anonymous) {
            memory.push_back(*size);
            anonymousMemory.push_back(*anonymous);
        }
        if (testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > failuresBefore)
            tapKeys({keycode::escape}); // a dictation that is stuck somewhere must not spoil the next
    }

    for (const auto& [outcome, times] : outcomes)
        std::cout << QString::number(times).rightJustified(5).toStdString() << " × " << outcome.toStdString()
                  << std::endl;
    printCurve("PSS", memory);
    printCurve("Its anonymous part", anonymousMemory);
    if (anonymousMemory.size() >= warmUp + 20) {
        const auto slice = [&](std::size_t from) {
            return median(std::vector(anonymousMemory.begin() + static_cast<std::ptrdiff_t>(from),
                                      anonymousMemory.begin() + static_cast<std::ptrdiff_t>(from + 10)));
        };
        EXPECT_LT(slice(anonymousMemory.size() - 10) - slice(warmUp), allowedGrowthMiB)
            << "memory grows after the first 20";
    }
}

} // namespace
} // namespace tavelin::test
