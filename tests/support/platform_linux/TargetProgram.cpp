/*
 * Starts one program in a temporary folder of its own and waits until its window is active. What
 * the program receives is seen from outside: a browser page shows it in the window title, and the
 * other kinds write it to the mirror file. Both lag behind the typing, so expectContents polls
 * contents until the text matches. Signals go to the process that was started, which must
 * therefore be the one that owns the window.
 */
#include "support/platform_linux/TargetProgram.h"

#include "base/Files.h"
#include "support/common/Testing.h"
#include "support/platform_linux/DesktopTools.h"

#include <csignal>

namespace tavelin::test {

QString activeWindowTitle()
{
    return QString::fromUtf8(runTool("xdotool", {"getactivewindow", "getwindowname"})).trimmed();
}

TargetProgram::TargetProgram(Kind kind, const QString& address)
    : m_kind(kind)
{
    EXPECT_TRUE(writePrivateFile(m_folder.filePath("page.html"), page("<textarea autofocus></textarea>")));
    if (kind == Kind::gtkEditor) {
        EXPECT_TRUE(writePrivateFile(mirrorFile(), ""));
        // Saved twice in quick succession, it would take its own change for another program's and ask about it.
        EXPECT_TRUE(writePrivateFile(m_folder.filePath("glib-2.0/settings/keyfile"),
                                     "[org/xfce/mousepad/preferences/file]\nmonitor-changes=false\n"));
    }

    // Or an editor would offer to restore the session of the one before it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the settings and data at the empty folder, which is also where the keyfile above is
    // looked up.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        environment.insert(name, m_folder.path());
    m_process.setProcessEnvironment(environment);

    const QStringList words = command(address);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(words.first(), words.sliced(1));

    const auto isReady = [this] {
        const qint64 active = runTool("xdotool", {"getactivewindow", "getwindowpid"}).trimmed().toLongLong();
        // Without an active window the output converts to 0. That is ruled out first, since a
        // process that failed to start has the id 0 as well.
        if (active == 0 || active != m_process.processId())
            return false;
        // The shell creates the file by its redirection, after stty has run. Once it exists, typed
        // characters are no longer held back for a whole line.
        if (m_kind == Kind::gtkTerminal || m_kind == Kind::xterm)
            return QFile::exists(mirrorFile());
        // An active browser window may still be loading. The page sets the title to [] only when
        // an element in it has the focus.
        return m_kind != Kind::browser || activeWindowTitle().startsWith("[]");
    };
    EXPECT_TRUE(waitUntil(isReady, 90s)) << words.first() << " did not come to the front";
}

TargetProgram::~TargetProgram()
{
    // A frozen program would not act on the request to terminate.
    thaw();
    m_process.terminate();
    m_process.waitForFinished();
}

QStringList TargetProgram::command(const QString& address) const
{
    // Without line editing every character reaches the file at once, while Ctrl+C and Ctrl+Z keep their effect.
    const QStringList shell{"sh", "-c", R"(stty -icanon; exec cat >"$0")", mirrorFile()};
    switch (m_kind) {
    // With its server disabled, the program opens the window in its own process. Otherwise a
    // running instance might do so, and the process id would never match.
    case Kind::gtkEditor: return {"mousepad", "--disable-server", mirrorFile()};
    case Kind::qtField: return {programPath("qt-field"), mirrorFile()};
    case Kind::qtPassword: return {programPath("qt-field"), mirrorFile(), "password"};
    case Kind::gtkTerminal: return QStringList{"xfce4-terminal", "--disable-server", "-x"} + shell;
    case Kind::xterm: return QStringList{"xterm", "-u8", "-e"} + shell;
    case Kind::browser:
        // All host names resolve to this machine, and the profile lies in the temporary folder, so
        // no state carries over from an earlier browser.
        return {"chromium",
                "--no-sandbox",
                "--test-type",
                "--no-first-run",
                "--disable-gpu",
                "--disable-dev-shm-usage",
                "--disable-background-networking",
                "--no-proxy-server",
                "--password-store=basic",
                "--host-resolver-rules=MAP * 127.0.0.1",
                "--user-data-dir=" + m_folder.filePath("profile"),
                address.isEmpty() ? "file://" + m_folder.filePath("page.html") : address};
    }
    std::unreachable();
}

QByteArray TargetProgram::page(const QByteArray& body)
{
    // The brackets mark where the text starts and ends, also when it is empty. A field gives its
    // value; an editable element has none, so its innerText is used.
    return "<!doctype html><meta charset=utf-8><body>" + body + R"(<script>
        const ready = setInterval(() => {
            if (document.hasFocus() && document.activeElement !== document.body) {
                document.title = '[]';
                clearInterval(ready);
            }
        }, 20);
        oninput = event => document.title = `[${event.target.value ?? event.target.innerText}]`;
    </script>)";
}

QString TargetProgram::contents()
{
    // Drops the opening bracket and cuts at the first closing one, which also removes what the
    // browser appends: "[abc] - Name" gives "abc". Text with a "]" in it would be cut short there.
    if (m_kind == Kind::browser)
        return activeWindowTitle().mid(1).section(']', 0, 0);
    // The editor marks its title once there is something to save. Saving before that could press Ctrl while a paste
    // is still on its way, which would let go of the paste's Ctrl and type the S.
    if (m_kind == Kind::gtkEditor && activeWindowTitle().startsWith('*'))
        tapKeys({keycode::leftControl, keycode::s});
    // The save may not have reached the file yet, so a single call can return older text. A file
    // that cannot be read counts as empty.
    return QString::fromUtf8(readFile(mirrorFile()).value_or(""));
}

void TargetProgram::expectContents(const QString& expected)
{
    QString actual;
    EXPECT_TRUE(waitUntil([&] { return (actual = contents()) == expected; })) << actual << "\nis not\n" << expected;
}

void TargetProgram::activate() const
{
    // Asks the window manager to raise and focus the window, whereas windowfocus in takeFocus sets
    // the input focus directly.
    runTool("xdotool", {"windowactivate", window()});
    awaitFront();
}

void TargetProgram::takeFocus() const
{
    runTool("xdotool", {"windowfocus", window()});
    awaitFront();
}

QString TargetProgram::window() const
{
    // Looked up by process id at every call. Hidden windows are left out, since toolkits create
    // some that cannot take the focus.
    return QString::fromLatin1(
        runTool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(id())}).trimmed());
}

void TargetProgram::awaitFront() const
{
    EXPECT_TRUE(waitUntil([this] {
        return runTool("xdotool", {"getactivewindow", "getwindowpid"}).trimmed().toLongLong() == id();
    }));
}

void TargetProgram::freeze() const
{
    signalProcess(m_process, SIGSTOP);
}

void TargetProgram::thaw() const
{
    signalProcess(m_process, SIGCONT);
}

} // namespace tavelin::test
