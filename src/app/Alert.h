// A small modal window with a message and its buttons. It runs no event loop of its own.
#pragma once

#include "base/Callback.h"
#include "uikit/View.h"
#include "uikit/ViewHost.h"

#include <QString>

#include <optional>

namespace tavelin {

struct AlertFields {
    QString message;
    QString informativeText;
    /// Goes between the words and the buttons, and takes the keyboard.
    std::optional<View> accessory;
    QString confirmTitle;
    std::optional<QString> cancelTitle;
    /// Raised after the alert has closed, by its first button or by Return.
    Callback<> onConfirm;
};

class Alert final : public ViewHost {
public:
    /// Shows it at once, in front of every application.
    explicit Alert(const AlertFields& fields);

private:
    void keyPressEvent(QKeyEvent* event) override;
    View content(const AlertFields& fields);
    void confirm();

    Callback<> m_onConfirm;
};

} // namespace tavelin
