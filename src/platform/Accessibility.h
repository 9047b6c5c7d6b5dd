// Reads the element that has the keyboard focus in an application.
#pragma once

#include "base/Callback.h"
#include "base/Date.h"
#include "platform/ProcessID.h"

#include <QRect>
#include <QString>

#include <optional>

namespace tavelin {

/// Role names as history records and the backend know them.
inline constexpr auto secureTextFieldRole = "AXSecureTextField";

/// Enough to tell whether a quote before the caret closes, when it follows another quote that closes.
inline constexpr int graphemesBeforeCaret = 3;

struct FocusedElement {
    std::optional<QString> role; ///< Such as "AXTextArea".
    std::optional<QString> title; ///< Or else its description.
    std::optional<bool> editable;
    bool isTerminal = false;
    std::optional<QString> value; ///< Never read from a password field, like the selection.
    std::optional<QString> selectedText;
    /// Typing would replace a selection, even one whose text could not be read. Not known in a password field.
    bool hasSelection = false;
    /// The `graphemesBeforeCaret` graphemes right before the caret, or before the selection that typing would replace;
    /// fewer near the start of the field, and empty there. Never read from a password field either.
    std::optional<QString> textBeforeCaret;
    std::optional<QRect> selectionBounds; ///< In Qt's global coordinates.
    std::optional<QString> html; ///< AT-SPI offers none.
    std::optional<QString> documentTitle;
    std::optional<QString> documentURL;
};

class Accessibility {
public:
    virtual ~Accessibility() = default;

    /// Completes on the main thread once the limit is over at the latest; with nothing when the application shows no
    /// focused element or does not answer. The title tells which of its windows is in front.
    virtual void readFocusedElement(ProcessID process, const QString& windowTitle, Seconds limit,
                                    Callback<std::optional<FocusedElement>> completion) = 0;
};

} // namespace tavelin
