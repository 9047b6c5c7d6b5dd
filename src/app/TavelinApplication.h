// The program's QApplication. It lets a popup that is made for use while the program is in the background, the tray
// menu, stay open when the program turns inactive.
#pragma once

#include <QApplication>

namespace tavelin {

class TavelinApplication final : public QApplication {
public:
    using QApplication::QApplication;

    /// Marks a popup; its submenus are popups of their own.
    static void keepOpenWhileInactive(QWidget& popup);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tavelin
