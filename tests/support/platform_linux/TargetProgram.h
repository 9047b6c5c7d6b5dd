// A real application with an empty text field in focus, and a way to see that field without the code under test.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace tavelin::test {

class TargetProgram {
public:
    enum class Kind { gtkEditor, qtField, qtPassword, browser, gtkTerminal, xterm };

    /// Returns once its window is active. A browser shows the page at the address, or else one with a text area.
    explicit TargetProgram(Kind kind, const QString& address = {});
    ~TargetProgram();

    qint64 id() const { return m_process.processId(); }

    QString contents();
    /// Waits for exactly these contents, and fails the test with the actual ones otherwise.
    void expectContents(const QString& expected);

    /// Brings its window to the front, as a click on it would.
    void activate() const;
    /// Gives its window the keyboard focus, past the window manager, as a program may do to itself.
    void takeFocus() const;
    void freeze() const;
    void thaw() const;

    /// A page with this body, whose title follows what is typed into it.
    static QByteArray page(const QByteArray& body);

private:
    QStringList command(const QString& address) const;
    QString window() const;
    void awaitFront() const;
    QString mirrorFile() const { return m_folder.filePath("contents.txt"); }

    Kind m_kind;
    QTemporaryDir m_folder;
    QProcess m_process;
};

QString activeWindowTitle();

} // namespace tavelin::test
