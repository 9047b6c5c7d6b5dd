/*
 * Works another process's menus from outside, with xdotool, xwininfo, screenshots and text
 * recognition. The visible windows of the process, less the active one, are either the tray icon,
 * known by its shape, or taken for menus and read. Nothing is cached: each poll lists, captures
 * and reads the windows again. Keys go to whatever holds the keyboard, so a menu must be open
 * before an item is chosen.
 */
#include "support/app/AppMenus.h"

#include "platform/linux/TesseractTextRecognizer.h"
#include "platform/linux/X11ScreenCapture.h"
#include "support/common/Testing.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/Pointer.h"

#include <algorithm>

namespace tavelin::test {
namespace {

/// Empty for a window that has just gone.
QRect frameOf(const QString& window)
{
    const QString facts = QString::fromUtf8(runTool("xwininfo", {"-id", window}));
    // Takes what stands between the label and the end of its line, so "Width: 200" gives 200. A
    // label that is absent gives 0, and four zeros make the empty frame.
    const auto number = [&](const char* name) { return facts.section(name, 1).section('\n', 0, 0).toInt(); };
    return {number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"), number("Height:")};
}

bool isTrayIcon(QRect frame)
{
    constexpr int trayHeight = 24;
    return frame.height() <= trayHeight && frame.width() == frame.height();
}

} // namespace

AppMenus::AppMenus(ProcessID process)
    : m_process(process)
{
}

void AppMenus::openTrayMenu() const
{
    std::vector<QRect> frames;
    // Each poll overwrites the list, so the search below runs on the very list that passed and is
    // sure to find an icon. On a timeout the assertion leaves the function before the pointer is
    // pressed.
    ASSERT_TRUE(waitUntil([&] { return std::ranges::any_of(frames = inactiveWindows(), isTrayIcon); }));
    pressPointer(std::ranges::find_if(frames, isTrayIcon)->center());
    releasePointer();
    ASSERT_TRUE(show("Ctrl+Q"));
}

bool AppMenus::show(const QString& text) const
{
    // The recogniser is unsure of blanks, above all between Chinese characters.
    return waitUntil([&] { return legibleText().remove(' ').contains(QString(text).remove(' ')); });
}

void AppMenus::choose(int position)
{
    // The first Down moves onto the first item, so position 2 sends Down, Down, Return.
    runTool("xdotool", QStringList{"key"} + QStringList(position, "Down") << "Return");
}

void AppMenus::close()
{
    tapKeys({keycode::escape});
}

std::vector<QRect> AppMenus::inactiveWindows() const
{
    // Trimmed because it is compared with lines that have lost their newline.
    const QByteArray active = runTool("xdotool", {"getactivewindow"}).trimmed();
    const QByteArray visible = runTool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(m_process)});
    std::vector<QRect> frames;
    for (const QByteArray& window : visible.split('\n')) {
        if (window.isEmpty() || window == active)
            continue;
        // A window can vanish between the search and this question; its empty frame is dropped.
        if (const QRect frame = frameOf(QString::fromUtf8(window)); !frame.isEmpty())
            frames.push_back(frame);
    }
    return frames;
}

QString AppMenus::legibleText() const
{
    TesseractTextRecognizer recognizer({QStringList{"eng", "chi_sim"}});
    QString text;
    for (const QRect frame : inactiveWindows()) {
        if (isTrayIcon(frame))
            continue;
        // The frame is in coordinates of the whole desktop and cuts the first screen's image
        // unchanged, so that screen must begin at the origin.
        const QImage picture = X11ScreenCapture().captureScreens().at(0).image.copy(frame);
        // A failed recognition counts as no text, which leaves show() to try again.
        for (const TextObservation& line : recognizer.recognize(picture).value_or(std::vector<TextObservation>()))
            text += line.text + '\n';
    }
    return text;
}

} // namespace tavelin::test
