/*
 * Makes the finished text fields: each creates a bare editor, sets it in a padded and filled box,
 * and hands both to EditorBox. The editor passed first must be the same one that sits inside the
 * box. Placeholder and text go straight to the editor, so no copy of the text is kept here.
 */
#include "uikit/Fields.h"

#include "uikit/Builder.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

constexpr double fieldRadius = 8;

// The plain and the secure field share this look and differ only in the flag.
View borderedField(Prop<QString> placeholder, Bound<QString> text, bool isSecure)
{
    const View editor = TextField(std::move(placeholder), std::move(text), {.isSecure = isSecure});
    return EditorBox(editor, editor.padding(12, 0).height(32).card(fillSubtle, border, fieldRadius));
}

} // namespace

View OrvelTextField(Prop<QString> placeholder, Bound<QString> text)
{
    return borderedField(std::move(placeholder), std::move(text), false);
}

View OrvelSecureField(Prop<QString> placeholder, Bound<QString> text)
{
    return borderedField(std::move(placeholder), std::move(text), true);
}

View MinimalTextField(MinimalTextFieldFields fields)
{
    const View editor = TextField(fields.placeholder, fields.text, {.isSecure = fields.isSecure});
    // An empty name gives an empty view in place of the symbol, so the row below is written once
    // for both cases.
    const View symbol =
        fields.leadingSystemImage.isEmpty() ? View() : Symbol(fields.leadingSystemImage, {13}, textTertiary);
    return EditorBox(editor, Row{8, symbol, editor}.padding(12, 10).card(surface, border, fieldRadius));
}

View MinimalSearchField(Prop<QString> placeholder, Bound<QString> text)
{
    // This editor is never secure, and its box has a fill but no border.
    const View editor = TextField(std::move(placeholder), std::move(text), {.font = caption});
    return EditorBox(editor,
                     Row{8, Symbol("magnifyingglass", {12}, textTertiary), editor}.padding(12, 8).background(
                         fillSubtle, fieldRadius));
}

} // namespace tavelin
