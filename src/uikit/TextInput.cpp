/*
 * Turns Qt's line edit and plain text edit into views without frame or background. The text is
 * bound both ways: a new value is written into the editor, and an edit is handed to the setter.
 * Each direction compares before it acts, which keeps a change from echoing back and leaves the
 * caret alone when the editor already has the value. The one-line field takes its height and
 * baseline from the font, by the same measures as `TextBlock`, so that it lines up with painted
 * text.
 */
#include "uikit/TextInput.h"

#include "model/L10n.h"
#include "uikit/Node.h"
#include "uikit/OrvelDropdown.h"
#include "uikit/Painting.h"
#include "uikit/ScrollView.h"
#include "uikit/TextBlock.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace tavelin {
namespace {

void dress(QWidget& editor, const TextInputStyle& style)
{
    QPalette palette = editor.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, style.color);
    palette.setColor(QPalette::PlaceholderText, DesignTokens::textTertiary);
    palette.setColor(QPalette::Highlight, withOpacity(DesignTokens::accent, 0.2));
    // The highlight is only a faint tint, so selected text keeps its normal colour.
    palette.setColor(QPalette::HighlightedText, style.color);
    editor.setPalette(palette);
    // The size is rounded to a whole pixel here: 13.5 becomes 14.
    editor.setFont(widgetFont(style.font));
}

/// Puts our own menu in place of Qt's, which knows neither our look nor our language.
template <class Editor>
class WithEditMenu : public Editor {
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // The menu may still be open when the editor is destroyed; the guarded pointer is then
        // null and the item does nothing.
        const auto item = [self = QPointer<Editor>(this)](const QString& title, auto operation) {
            return OrvelMenuItem{.title = title, .action = [=] {
                                     if (self)
                                         std::invoke(operation, self.data());
                                 }};
        };
        OrvelDropdown::showAt({item(L10n::text("剪切", "Cut"), &Editor::cut),
                               item(L10n::text("复制", "Copy"), &Editor::copy),
                               item(L10n::text("粘贴", "Paste"), &Editor::paste),
                               {},
                               item(L10n::text("全选", "Select All"), &Editor::selectAll)},
                              *this, event->globalPos());
    }
};

/// The bar floats over the text, so while it shows, lines wrap before it instead of running under it. Only the right
/// edge of the text gives way: its place, its insets and the bar stay where they are.
class WrappingEditor final : public WithEditMenu<QPlainTextEdit> {
public:
    WrappingEditor()
    {
        useOverlayScrollBar(*this);
        // Queued, for the range changes in the middle of a layout, which would otherwise finish at the old width.
        connect(
            verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] {
                // A maximum above 0 means that the text is taller than the viewport and can
                // scroll.
                const int room = verticalScrollBar()->maximum() > 0 ? overlayScrollBarBreadth : 0;
                // New margins wrap the text again and can change the range, which leads back here.
                // Leaving an equal margin alone ends that.
                if (viewportMargins().right() != room)
                    setViewportMargins(0, 0, room, 0);
            },
            Qt::QueuedConnection);
    }
};

class FieldNode final : public Node {
public:
    // The baseline depends on the font alone, so an empty block will do to ask for it. Size 14
    // gives a height of 17 and a baseline of 14.
    FieldNode(QLineEdit* editor, FontToken font)
        : m_height(lineHeight(font))
        , m_baseline(TextBlock(QString(), {.font = font}).firstBaseline())
    {
        attach(editor);
    }

private:
    // Takes whatever width is offered, even 0, and 120 when the offer is negative. The offered
    // height is ignored.
    Arrangement arrange(QSizeF offer) override
    {
        constexpr double naturalWidth = 120;
        return {{{offer.width() < 0 ? naturalWidth : offer.width(), m_height}, m_baseline}};
    }

    double m_height;
    double m_baseline;
};

template <class Editor>
void followPlaceholder(const View& view, Editor* editor, const Prop<QString>& placeholder)
{
    placeholder.bind(view.owner(), [editor](const QString& value) {
        // The accessible name follows the placeholder until someone gives it another. Both start
        // out empty, so the first value is taken for both. This has to run before the new
        // placeholder is set, since it compares with the old one.
        if (editor->accessibleName() == editor->placeholderText())
            editor->setAccessibleName(value);
        editor->setPlaceholderText(value);
    });
}

} // namespace

View TextField(Prop<QString> placeholder, Bound<QString> text, TextInputStyle style)
{
    QLineEdit* editor = new WithEditMenu<QLineEdit>;
    dress(*editor, style);
    editor->setFrame(false);
    editor->setTextMargins(-2, -1, 0, -1); // Qt adds as much of its own.
    editor->setEchoMode(style.isSecure ? QLineEdit::Password : QLineEdit::Normal);

    View view(std::make_shared<FieldNode>(editor, style.font));
    followPlaceholder(view, editor, placeholder);
    text.get.bind(view.owner(), [editor](const QString& value) {
        // `setText` would move the caret to the end, even for the same text.
        if (editor->text() != value)
            editor->setText(value);
    });
    // This signal also fires for the `setText` above, where the comparison finds nothing new to
    // report.
    QObject::connect(editor, &QLineEdit::textChanged, view.owner(), [text](const QString& value) {
        if (value != text.get())
            notify(text.set, value);
    });
    return view;
}

View TextEditor(Prop<QString> placeholder, Bound<QString> text, TextInputStyle style)
{
    QPlainTextEdit* editor = new WrappingEditor;
    dress(*editor, style);
    // Otherwise Tab would be typed into the text.
    editor->setTabChangesFocus(true);
    editor->document()->setDocumentMargin(0);

    View view = Embedded(editor);
    followPlaceholder(view, editor, placeholder);
    text.get.bind(view.owner(), [editor](const QString& value) {
        // `setPlainText` would send the caret to the start and drop the undo history after every
        // key typed.
        if (editor->toPlainText() != value)
            editor->setPlainText(value);
    });
    QObject::connect(editor, &QPlainTextEdit::textChanged, view.owner(), [editor, text] {
        // This signal does not carry the text, so it is read from the editor.
        if (const QString value = editor->toPlainText(); value != text.get())
            notify(text.set, value);
    });
    return view;
}

// `editor` must have a widget, which is held by a bare pointer and has to live as long as the box
// can be clicked. Focus given for the mouse does not select all of a line edit, as Tab does.
View EditorBox(const View& editor, const View& box)
{
    return box.onTap([widget = editor.node()->widget()] { widget->setFocus(Qt::MouseFocusReason); });
}

} // namespace tavelin
