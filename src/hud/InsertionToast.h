// A small pill near the bottom of the screen that confirms an insertion and goes away by itself.
#pragma once

#include "base/Scheduler.h"

#include <QColor>
#include <QString>

#include <memory>

class QWidget;

namespace tavelin {

class HUDWindow;

class InsertionToast {
public:
    explicit InsertionToast(Scheduler& scheduler);
    ~InsertionToast();

    void show(const QString& text, const QString& symbolName, const QColor& background);
    /// At once, without the fade, for a picture of the screen that must not hold it.
    void hide();
    /// Empty while the toast is hidden.
    const QString& shownText() const { return m_text; }
    QWidget& window();

private:
    Scheduler& m_scheduler;
    QString m_text;
    Cancellable m_pendingHide;
    std::unique_ptr<HUDWindow> m_window;
};

} // namespace tavelin
