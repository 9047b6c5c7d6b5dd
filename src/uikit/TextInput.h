// Editable text without a look of its own. The bordered fields are in uikit/Fields.h.
#pragma once

#include "model/DesignTokens.h"
#include "uikit/View.h"

namespace tavelin {

struct TextInputStyle {
    FontToken font = DesignTokens::field;
    QColor color = DesignTokens::textPrimary;
    bool isSecure = false;
};

/// One line, as wide as offered; a `QLineEdit`. Return goes on to `.onSubmit`.
View TextField(Prop<QString> placeholder, Bound<QString> text, TextInputStyle style = {});

/// Many lines, filling what is offered; a `QPlainTextEdit`.
View TextEditor(Prop<QString> placeholder, Bound<QString> text, TextInputStyle style = {});

/// The box that is drawn around one of those two: a click anywhere in it starts typing.
View EditorBox(const View& editor, const View& box);

} // namespace tavelin
