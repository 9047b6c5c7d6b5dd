#include "platform/linux/X11Workspace.h"

#include "base/Log.h"
#include "platform/BuildValues.h"
#include "platform/linux/SettingsTools.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringDecoder>

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tavelin {

namespace {

constexpr Logger log{"Workspace"};

} // namespace

std::optional<RunningApplication> X11Workspace::frontmostApplication()
{
    const std::vector<X11ID> active = windowsIn("_NET_ACTIVE_WINDOW");
    // The window manager may still name the last window after it has closed.
    XWindowAttributes attributes;
    if (active.empty() || active.front() == None
        || XGetWindowAttributes(m_connection->display(), active.front(), &attributes) == 0)
        return std::nullopt;
    RunningApplication front = applicationOf(active.front());
    front.isDesktop = isDesktop(active.front());
    return front;
}

std::vector<RunningApplication> X11Workspace::runningApplications()
{
    std::vector<RunningApplication> found;
    for (const X11ID window : ordinaryWindows()) {
        const RunningApplication running = applicationOf(window);
        const auto isSame = [&](const RunningApplication& other) {
            return other.process == running.process && other.application == running.application;
        };
        if (std::ranges::none_of(found, isSame))
            found.push_back(running);
    }
    return found;
}

bool X11Workspace::activate(const QString& bundleIdentifier)
{
    for (const X11ID window : ordinaryWindows()) {
        const std::optional<QString> identifier = applicationOf(window).application.bundleIdentifier;
        if (!identifier || identifier->compare(bundleIdentifier, Qt::CaseInsensitive) != 0)
            continue;
        // From a pager, which exempts the request from the window manager's guard against stolen focus.
        constexpr long sourcePager = 2;
        XEvent request{};
        request.xclient = {.type = ClientMessage,
                           .window = window,
                           .message_type = m_connection->atom("_NET_ACTIVE_WINDOW"),
                           .format = 32,
                           .data = {.l = {sourcePager, CurrentTime}}};
        XSendEvent(m_connection->display(), m_connection->root(), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XFlush(m_connection->display());
        return true;
    }
    return false;
}

void X11Workspace::hideOtherApplications()
{
    for (const X11ID window : ordinaryWindows()) {
        if (m_connection->processOf(window) != QCoreApplication::applicationPid())
            XIconifyWindow(m_connection->display(), window, XDefaultScreen(m_connection->display()));
        XFlush(m_connection->display());
    }
}

void X11Workspace::unhideAllApplications()
{
    for (const X11ID window : ordinaryWindows()) {
        if (std::ranges::count(m_connection->identifiers(window, "_NET_WM_STATE"),
                               m_connection->atom("_NET_WM_STATE_HIDDEN"))
            > 0)
            XMapWindow(m_connection->display(), window);
        XFlush(m_connection->display());
    }
}

ApplicationFiles X11Workspace::applicationFiles()
{
    return {"/usr/share/applications", "*.desktop"};
}

std::optional<Application> X11Workspace::applicationAt(const QString& path)
{
    return DesktopEntry::read(path).transform(&DesktopEntry::application);
}

bool X11Workspace::open(const QUrl& address)
{
    // With a scheme in front, it cannot be taken for an option.
    return address.isValid() && !address.isRelative() && launch("xdg-open", {address.toString(QUrl::FullyEncoded)});
}

bool X11Workspace::openSettings(SystemSettingsPane pane)
{
    for (const QStringList& command : settingsCommands(pane, qEnvironmentVariable("XDG_CURRENT_DESKTOP"))) {
        if (launch(command.first(), command.sliced(1)))
            return true;
    }
    log("This desktop has no settings tool that we know of");
    return false;
}

bool X11Workspace::launch(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

std::vector<X11ID> X11Workspace::windowsIn(const QByteArray& rootProperty)
{
    if (!m_connection)
        m_connection = X11Connection::open();
    // Far more windows than anyone keeps open, while the list stays small to read.
    constexpr std::size_t mostWindows = 4096;
    return m_connection ? m_connection->identifiers(m_connection->root(), rootProperty, mostWindows)
                        : std::vector<X11ID>();
}

std::vector<X11ID> X11Workspace::ordinaryWindows()
{
    std::vector<X11ID> windows = windowsIn("_NET_CLIENT_LIST");
    std::erase_if(windows, [this](X11ID window) {
        const auto has = [&](const std::vector<X11ID>& atoms, const char* name) {
            return std::ranges::count(atoms, m_connection->atom(name)) > 0;
        };
        const std::vector<X11ID> types = m_connection->identifiers(window, "_NET_WM_WINDOW_TYPE");
        const bool ordinary =
            types.empty() || has(types, "_NET_WM_WINDOW_TYPE_NORMAL") || has(types, "_NET_WM_WINDOW_TYPE_DIALOG");
        return !ordinary || has(m_connection->identifiers(window, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR");
    });
    return windows;
}

// Some window managers leave the focus on the root when the last window closes; desktops draw their icons on a window
// of this type.
bool X11Workspace::isDesktop(X11ID window)
{
    return window == m_connection->root()
        || std::ranges::count(m_connection->identifiers(window, "_NET_WM_WINDOW_TYPE"),
                              m_connection->atom("_NET_WM_WINDOW_TYPE_DESKTOP"))
        > 0;
}

RunningApplication X11Workspace::applicationOf(X11ID window)
{
    RunningApplication running{
        .process = m_connection->processOf(window),
        .windowTitle = textOf(window, "_NET_WM_NAME").or_else([&] { return textOf(window, "WM_NAME"); }),
        .window = window,
    };
    if (running.process == QCoreApplication::applicationPid()) {
        running.application = {releaseBundleIdentifier, "Tavelin"};
        return running;
    }
    const QStringList names = textOf(window, "WM_CLASS").value_or("").split(QChar::Null);
    const auto applicationID =
        textOf(window, "_GTK_APPLICATION_ID").or_else([&] { return textOf(window, "_KDE_NET_WM_DESKTOP_FILE"); });
    running.application = m_entries.applicationOf({applicationID.value_or(""), names.value(0), names.value(1)});
    return running;
}

std::optional<QString> X11Workspace::textOf(X11ID window, const QByteArray& propertyName)
{
    // Any program can give its window a title of many megabytes, to be read at every dictation and kept in the
    // history. Many times what a window shows; a longer title is taken cut.
    constexpr qsizetype longestText = 4096;
    const X11ID name = m_connection->atom(propertyName);
    return m_connection->propertyStart(window, name, longestText).transform([](const X11Property& found) {
        const QByteArrayView bytes = found.bytes; // A view keeps the zero bytes that separate a list.
        if (found.type == XA_STRING)
            return QString::fromLatin1(bytes);
        // Unlike one that is given the bytes alone, it leaves out a character that the cut split.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return QString(decoder(bytes));
    });
}

} // namespace tavelin
