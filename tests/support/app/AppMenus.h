// The tray menu, the main menu and the drop-down lists of another process. Qt describes none of them to screen readers,
// so they are read from their pixels and worked with the keyboard.
#pragma once

#include "platform/ProcessID.h"

#include <QRect>
#include <QString>

#include <vector>

namespace tavelin::test {

class AppMenus {
public:
    explicit AppMenus(ProcessID process);

    void openTrayMenu() const;
    /// Waits until the text can be read in one of the program's windows other than the active one.
    [[nodiscard]] bool show(const QString& text) const;

    /// Picks an item of the menu that has just opened, or opens its submenu on the first item. Counts from 1, without
    /// separators and disabled items.
    static void choose(int position);
    static void close();

private:
    std::vector<QRect> inactiveWindows() const;
    QString legibleText() const;

    ProcessID m_process;
};

} // namespace tavelin::test
