// What another process has on screen, read as a screen reader does and worked with the real pointer and keyboard.
#pragma once

#include "platform/ProcessID.h"

#include <QRect>
#include <QStringList>

#include <vector>

namespace tavelin::test {

/// A Qt program describes its windows only when this was called before it started.
void switchOnAccessibility();

class AppScreen {
public:
    struct Element {
        QString role; ///< Such as "frame", "label", "push button" or "text". Qt does not describe its menus.
        QString name;
        QRect frame;
    };

    explicit AppScreen(ProcessID process);

    /// Those on show that have a name, in reading order.
    std::vector<Element> elements() const;
    QStringList texts() const;

    /// Waits until some name holds the text, or until none does.
    [[nodiscard]] bool shows(const QString& text) const;
    [[nodiscard]] bool stopsShowing(const QString& text) const;

    /// Waits for an element of exactly that name, a control rather than a label, and fails the test when none comes.
    void click(const QString& name) const;
    void typeInto(const QString& fieldName, const QString& text) const;

private:
    ProcessID m_process;
};

} // namespace tavelin::test
