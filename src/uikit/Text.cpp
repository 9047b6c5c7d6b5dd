/*
 * Shows text as a node that paints its own laid-out lines, while a label that paints nothing
 * carries the same string for screen readers and receives mouse and keys. Bound spans, font and
 * colour, and the modifiers too, end up in one span list and one `TextStyle`, from which a
 * `TextBlock` is laid out for each width asked for. Measuring, painting and mouse hits share these
 * blocks, so whatever changes the spans or the style must clear them. A selection is a pair of
 * positions in the text of the block that is shown.
 */
#include "uikit/Text.h"

#include "model/L10n.h"
#include "uikit/Node.h"
#include "uikit/OrvelDropdown.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <map>

namespace tavelin {
namespace {

/// Sent to the stand-in of a text, whose node then forgets its laid-out lines.
const QEvent::Type forgetLinesEvent = QEvent::Type(QEvent::registerEventType());

/// Tells screen readers about the text, and takes the mouse when it can be selected. The host does the painting.
class TextStandIn final : public QLabel {
public:
    TextStandIn()
    {
        // Left to itself, a label guesses whether its text is rich, and a string such as "<b>"
        // would be taken for markup.
        setTextFormat(Qt::PlainText);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

private:
    void paintEvent(QPaintEvent*) override {}
};

class TextNode final : public Node {
public:
    TextNode()
    {
        attach(m_label);
        // The size stays remembered, so nothing moves: the lines are laid out again only to be painted.
        intercept([this](QEvent& event) {
            if (event.type() == forgetLinesEvent)
                m_blocks.clear();
            return false;
        });
    }

    void setSpans(const std::vector<TextSpan>& spans)
    {
        // A binding that delivers the same spans again keeps the selection and the laid-out lines.
        if (spans == m_spans)
            return;
        m_spans = spans;
        QString whole;
        for (const TextSpan& span : spans)
            whole += span.text;
        m_label->setText(whole);
        // The old positions may lie beyond the end of the new text.
        m_anchor = m_cursor = 0;
        restyle([](TextStyle&) {});
    }

    void restyle(const Callback<TextStyle&>& edit)
    {
        edit(m_style);
        m_blocks.clear();
        invalidate();
    }

    // A colour never alters the size, so repainting is enough. The blocks still have to go, as
    // each holds its own copy of the style.
    void setColor(const QColor& color)
    {
        m_style.color = color;
        m_blocks.clear();
        repaint();
    }

    void makeSelectable()
    {
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // Without focus the label would get no key presses, and no `FocusOut` to end the
        // selection.
        m_label->setFocusPolicy(Qt::ClickFocus);
        m_label->setCursor(Qt::IBeamCursor);
        intercept([this](QEvent& event) { return handleSelection(event); });
    }

private:
    // A negative width gets the text unwrapped, a positive one wraps it. Block widths are rounded
    // up to whole units, so the result is held to the offer: a line of 80.2 offered 80.5 measures
    // 81 and is reported as 80.5.
    Arrangement arrange(QSizeF offer) override
    {
        if (offer.width() == 0) // A stack asking how small the text can get.
            return {{{0, lineHeight(m_style.font)}, blockFor(natural).firstBaseline()}};
        const TextBlock& block = blockFor(offer.width());
        QSizeF size = block.size();
        if (offer.width() > 0)
            size.setWidth(std::min(size.width(), offer.width()));
        return {{size, block.firstBaseline()}};
    }

    // Text that fits unwrapped uses the natural block at any width: one 80 wide needs a single
    // block for offers of 100 and 300. The reference holds until the blocks are cleared or a later
    // call drops this one.
    const TextBlock& blockFor(double width)
    {
        if (width != natural && blockFor(natural).size().width() <= width)
            width = natural;
        constexpr std::size_t blocksKept = 6;
        // With seven blocks kept, an eighth width drops all but the natural one, which is
        // consulted for every other width.
        if (m_blocks.size() > blocksKept && !m_blocks.contains(width))
            std::erase_if(m_blocks, [](const auto& entry) { return entry.first != natural; });
        // A `TextBlock` can be neither copied nor moved, so it is built in place, and only for a
        // width not yet in the map.
        return m_blocks.try_emplace(width, m_spans, m_style, width).first->second;
    }

    const TextBlock& shownBlock() { return blockFor(placedOffer().width() < 0 ? natural : placedOffer().width()); }

    void draw(QPainter& painter) override
    {
        if (frame().width() > 0)
            shownBlock().paint(painter, frame().topLeft(), std::min(m_anchor, m_cursor), std::max(m_anchor, m_cursor));
    }

    void select(int anchor, int cursor)
    {
        m_anchor = anchor;
        m_cursor = cursor;
        repaint();
    }

    // In "one two", position 5 selects from 4 to 7. At the end of the text there is no next
    // boundary and the finder returns -1; the maximum then leaves an empty selection.
    void selectWordAt(int position)
    {
        QTextBoundaryFinder words(QTextBoundaryFinder::Word, shownBlock().text());
        words.setPosition(position);
        const int start = words.isAtBoundary() ? position : int(words.toPreviousBoundary());
        select(start, std::max(start, int(words.toNextBoundary())));
    }

    /// All of the text while nothing is selected.
    QString textToCopy()
    {
        // The label has the full string, where the shown block may have been cut to an ellipsis.
        if (m_anchor == m_cursor)
            return m_label->text();
        return shownBlock().text().mid(std::min(m_anchor, m_cursor), std::abs(m_cursor - m_anchor));
    }

    bool handleKey(const QKeyEvent& key)
    {
        if (key.matches(QKeySequence::SelectAll))
            select(0, int(shownBlock().text().size()));
        else if (key.matches(QKeySequence::Copy))
            QGuiApplication::clipboard()->setText(textToCopy());
        else
            return false;
        return true;
    }

    bool handleMouse(const QMouseEvent& mouse)
    {
        // `buttons()` is asked because a move has no `button()` of its own. A right click stops
        // here, so the selection is still there for the context menu.
        if (!(mouse.buttons() & Qt::LeftButton))
            return false;
        const int position = shownBlock().positionAt(mouse.position());
        if (mouse.type() == QEvent::MouseButtonDblClick)
            selectWordAt(position);
        else
            select(mouse.type() == QEvent::MouseMove ? m_anchor : position, position);
        return true;
    }

    bool handleSelection(QEvent& event)
    {
        switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: return handleMouse(static_cast<QMouseEvent&>(event));
        case QEvent::KeyPress: return handleKey(static_cast<QKeyEvent&>(event));
        case QEvent::ContextMenu:
            // The text is taken when the menu opens, so a selection that changes later does not
            // alter what is copied.
            OrvelDropdown::showAt({{.title = L10n::text("复制", "Copy"),
                                    .action = [text = textToCopy()] { QGuiApplication::clipboard()->setText(text); }}},
                                  *m_label, static_cast<QContextMenuEvent&>(event).globalPos());
            event.accept();
            return true;
        case QEvent::FocusOut:
            // Opening a popup takes the focus as well, and must not clear the selection its menu
            // is about.
            if (static_cast<QFocusEvent&>(event).reason() != Qt::PopupFocusReason)
                select(0, 0);
            return false;
        default: return false;
        }
    }

    QLabel* m_label = new TextStandIn;
    std::vector<TextSpan> m_spans;
    TextStyle m_style;
    std::map<double, TextBlock> m_blocks;
    // Where the selection began. It stays put during a drag and lies after `m_cursor` when
    // dragging backwards; equal positions mean no selection.
    int m_anchor = 0;
    int m_cursor = 0;
};

// The cast is unchecked. It holds because the public ways to make a `Text` go through
// `styledNode`.
TextNode* textNode(const View& view)
{
    return static_cast<TextNode*>(view.node().get());
}

std::shared_ptr<Node> styledNode(const Prop<FontToken>& font, const Prop<QColor>& color)
{
    const auto node = std::make_shared<TextNode>();
    // Only the font is replaced, so tracking or a line limit set by a modifier outlasts a change
    // of the bound font.
    font.bind(node.get(),
              [text = node.get()](FontToken value) { text->restyle([&](TextStyle& style) { style.font = value; }); });
    color.bind(node.get(), std::bind_front(&TextNode::setColor, node.get()));
    return node;
}

} // namespace

Text::Text(std::shared_ptr<Node> node)
    : View(std::move(node))
{
}

Text::Text(Prop<QString> text, FontProp font, Prop<QColor> color)
    : View(styledNode(font, color))
{
    // The string becomes one span without font or colour, which leaves both to the style.
    text.bind(owner(), [node = textNode(*this)](const QString& value) { node->setSpans({{value}}); });
}

Text Text::spans(Prop<std::vector<TextSpan>> spans, FontProp font, Prop<QColor> color)
{
    Text text(styledNode(font, color));
    spans.bind(text.owner(), std::bind_front(&TextNode::setSpans, textNode(text)));
    return text;
}

// Edits the node in place, so the view this was called on changes too.
Text Text::restyled(const Callback<TextStyle&>& edit) const
{
    textNode(*this)->restyle(edit);
    return *this;
}

Text Text::tracking(double tracking) const
{
    return restyled([=](TextStyle& style) { style.tracking = tracking; });
}

Text Text::lineSpacing(double spacing) const
{
    return restyled([=](TextStyle& style) { style.lineSpacing = spacing; });
}

Text Text::lineLimit(int limit) const
{
    return restyled([=](TextStyle& style) { style.lineLimit = limit; });
}

Text Text::centered() const
{
    return restyled([](TextStyle& style) { style.alignment = Qt::AlignHCenter; });
}

Text Text::balanced() const
{
    return restyled([](TextStyle& style) { style.balanced = true; });
}

Text Text::italic(bool isItalic) const
{
    return restyled([=](TextStyle& style) { style.italic = isItalic; });
}

Text Text::selectable() const
{
    textNode(*this)->makeSelectable();
    return *this;
}

void releaseLaidOutText(QWidget& window)
{
    for (TextStandIn* label : window.findChildren<TextStandIn*>()) {
        QEvent forget(forgetLinesEvent);
        // Delivered before the call returns, which is why the event can live on the stack.
        QCoreApplication::sendEvent(label, &forget);
    }
}

} // namespace tavelin
