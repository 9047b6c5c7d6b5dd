/*
 * Drives the desktop through xdotool, xclip and Xlib, so that input, clipboard content and window
 * properties come from outside the code under test. Functions that put something on the clipboard
 * return only after reading it back, or fail the test when the wait runs out. The helper processes
 * belong to objects whose destructors end them.
 */
#include "support/platform_linux/DesktopTools.h"

#include "base/Files.h"
#include "platform/linux/X11Connection.h"
#include "support/common/Testing.h"

#include <QProcess>

#include <algorithm>
#include <csignal>
#include <ranges>
#include <span>

#include <X11/Xlib.h>

namespace tavelin::test {

namespace {

// Gives each key its own verb, so that one xdotool run handles all of them in order: "keydown"
// with 37 and 9 becomes keydown 37 keydown 09.
QStringList keyCommands(const QString& verb, const auto& keycodes)
{
    QStringList commands;
    // A single digit would be read as the key that types it.
    for (const int code : keycodes)
        commands << verb << QString::number(code).rightJustified(2, '0');
    return commands;
}

} // namespace

void pressKeys(std::initializer_list<int> keycodes)
{
    runTool("xdotool", keyCommands("keydown", keycodes));
}

void releaseKeys(std::initializer_list<int> keycodes)
{
    runTool("xdotool", keyCommands("keyup", keycodes));
}

void tapKeys(std::initializer_list<int> keycodes)
{
    // One run for both halves, with the releases reversed: for Ctrl and S, Ctrl goes down first
    // and up last, so S is never down without it.
    runTool("xdotool", keyCommands("keydown", keycodes) + keyCommands("keyup", keycodes | std::views::reverse));
}

void copyFromOutside(const QByteArray& content, const QString& format, const QString& selection)
{
    QProcess process;
    // xclip leaves a child in the background to serve the selection, and that child inherits these
    // streams. With the null device it holds no pipe of this process open.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start("xclip", {"-selection", selection, "-t", format});
    process.write(content);
    // xclip reads its input to the end before it takes the selection, so the channel has to be
    // closed before the wait for its exit.
    process.closeWriteChannel();
    awaitExit(process);
    EXPECT_TRUE(waitUntil([&] { return readFromOutside(format, selection) == content; }));
}

QByteArray readFromOutside(const QString& format, const QString& selection)
{
    return runTool("xclip", {"-o", "-selection", selection, "-t", format});
}

std::map<QString, QByteArray> readEveryFormatFromOutside()
{
    // Targets that belong to the selection protocol itself. Asking for them as content would give
    // no data of the owner's, or have a side effect, as SAVE_TARGETS may.
    static const QStringList notContent{"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"};
    std::map<QString, QByteArray> formats;
    for (const QByteArray& name : readFromOutside("TARGETS").split('\n')) {
        // The list ends in a newline, so the split also yields an empty name.
        if (!name.isEmpty() && !notContent.contains(name))
            formats[name] = readFromOutside(name);
    }
    return formats;
}

void giveActiveWindowProperty(const QByteArray& name, const QByteArray& type, int unitBits, const QByteArray& data)
{
    const X11ID window = runTool("xdotool", {"getactivewindow"}).trimmed().toULong();
    ASSERT_NE(window, 0U);
    const std::unique_ptr<X11Connection> x11 = X11Connection::open();
    // For 32-bit values this is the size of a long, 8 bytes on a 64-bit system, so the unit count
    // below must not be taken as bytes / 4.
    const int unitBytes = X11Property::bytesPerUnit(unitBits);
    // No one request may be that large.
    constexpr qsizetype piece = 1 << 20;
    // Runs once even for empty data, which sets the property to an empty value. The first piece
    // replaces the old value and later ones append: 2.5 MiB goes out as 1, 1 and 0.5 MiB. A piece
    // is a multiple of 8 bytes, so no unit is split.
    for (qsizetype start = 0; start == 0 || start < data.size(); start += piece) {
        const QByteArray part = data.mid(start, piece);
        XChangeProperty(x11->display(), window, x11->atom(name), x11->atom(type), unitBits,
                        start == 0 ? PropModeReplace : PropModeAppend,
                        reinterpret_cast<const unsigned char*>(part.constData()),
                        static_cast<int>(part.size() / unitBytes));
    }
    // Xlib buffers requests. This sends them and waits until the server has handled them, before
    // the connection goes away.
    XSync(x11->display(), False);
}

void giveActiveWindowTitle(const QByteArray& title)
{
    giveActiveWindowProperty("_NET_WM_NAME", "UTF8_STRING", 8, title);
}

void giveActiveWindowTypes(const std::vector<QByteArray>& types)
{
    const std::unique_ptr<X11Connection> x11 = X11Connection::open();
    std::vector<X11ID> atoms;
    std::ranges::transform(types, std::back_inserter(atoms), [&](const QByteArray& type) { return x11->atom(type); });
    // The atoms are passed on as raw memory. This fits the 32-bit format only because an X11ID is
    // as wide as the long that Xlib expects there.
    const auto bytes = std::as_bytes(std::span(atoms));
    giveActiveWindowProperty("_NET_WM_WINDOW_TYPE", "ATOM", 32,
                             QByteArray(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)));
}

void signalProcess(const QProcess& process, int signal)
{
    // QProcess reports 0 when nothing runs, and kill with 0 would signal the whole process group
    // of the test.
    if (process.processId() > 0)
        kill(static_cast<pid_t>(process.processId()), signal);
}

ClipboardOwner::ClipboardOwner(const std::map<QString, QByteArray>& formats, const QString& habit)
{
    QStringList arguments;
    if (!habit.isEmpty())
        arguments << habit;
    for (const auto& [format, content] : formats) {
        // The argument count serves as a unique file name, as each round adds one argument: files
        // are 0, 1, 2 without a habit, and 1, 2, 3 with one.
        const QString file = m_folder.filePath(QString::number(arguments.size()));
        EXPECT_TRUE(writePrivateFile(file, content));
        arguments << format + "=" + file;
    }
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(programPath("clipboard-owner"), arguments);
    // Asked before then, a stopped owner of the clipboard would keep the reader waiting.
    EXPECT_TRUE(waitUntil([&] { return m_process.canReadLine(); })) << "the owner did not take the clipboard";
    EXPECT_TRUE(waitUntil([&] {
        return std::ranges::all_of(formats,
                                   [](const auto& format) { return readFromOutside(format.first) == format.second; });
    })) << "the owner does not serve what it was given";
}

ClipboardOwner::~ClipboardOwner()
{
    // A stopped process does not act on SIGTERM until it continues, so without this the wait below
    // would run to its time limit.
    thaw();
    m_process.terminate();
    m_process.waitForFinished();
}

void ClipboardOwner::freeze() const
{
    signalProcess(m_process, SIGSTOP);
}

void ClipboardOwner::thaw() const
{
    signalProcess(m_process, SIGCONT);
}

void ClipboardOwner::misbehave() const
{
    signalProcess(m_process, SIGUSR1);
}

void ClipboardOwner::behave() const
{
    signalProcess(m_process, SIGUSR2);
}

ClipboardReader::ClipboardReader()
{
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start("sh", {"-c", "while :; do xclip -o -selection clipboard -t UTF8_STRING; sleep 0.05; done"});
    EXPECT_TRUE(m_process.waitForStarted());
}

ClipboardReader::~ClipboardReader()
{
    m_process.kill();
    m_process.waitForFinished();
}

} // namespace tavelin::test
