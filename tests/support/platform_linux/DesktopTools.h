// Works the private desktop as a user or another program would. The event loop turns while a tool runs.
#pragma once

#include "support/common/Programs.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <vector>

namespace tavelin::test {

/// Key codes for `xdotool`, which given a name such as Control_R presses other keys as well.
namespace keycode {
constexpr int escape = 9, leftControl = 37, leftShift = 50, leftAlt = 64, space = 65, rightControl = 105,
              rightAlt = 108, super = 133, a = 38, c = 54, e = 26, k = 45, s = 39, slash = 61, t = 28, v = 55,
              left = 113;
} // namespace keycode

void pressKeys(std::initializer_list<int> keycodes);
void releaseKeys(std::initializer_list<int> keycodes);
/// Presses them in order and releases them in reverse.
void tapKeys(std::initializer_list<int> keycodes);

/// Has another program own the clipboard with that content.
void copyFromOutside(const QByteArray& content, const QString& format = "UTF8_STRING",
                     const QString& selection = "clipboard");
QByteArray readFromOutside(const QString& format = "UTF8_STRING", const QString& selection = "clipboard");
/// Each format that the clipboard's owner lists as content, with what it gives for it.
std::map<QString, QByteArray> readEveryFormatFromOutside();

/// Gives the window in front a property of any length, as any program of the desktop may: bytes, or values of 32 bits
/// as Xlib lays them out, a `long` each.
void giveActiveWindowProperty(const QByteArray& name, const QByteArray& type, int unitBits, const QByteArray& data);
void giveActiveWindowTitle(const QByteArray& title);
void giveActiveWindowTypes(const std::vector<QByteArray>& types);

/// Does nothing unless the process has started.
void signalProcess(const QProcess& process, int signal);

/// Another program that holds the clipboard in several formats, and can be stopped as a frozen program is.
class ClipboardOwner {
public:
    /// Returns once it serves every one of them. A habit, such as "--stop-before=text/html", is taken up once it
    /// misbehaves, and given up once it behaves again.
    explicit ClipboardOwner(const std::map<QString, QByteArray>& formats, const QString& habit = {});
    ~ClipboardOwner();

    qint64 id() const { return m_process.processId(); }
    void freeze() const;
    void thaw() const;
    void misbehave() const;
    void behave() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};

/// Another program that reads the clipboard's text every 50 ms, as a clipboard manager takes every new content.
class ClipboardReader {
public:
    ClipboardReader();
    ~ClipboardReader();

private:
    QProcess m_process;
};

} // namespace tavelin::test
