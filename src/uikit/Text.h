// Plain text as a view. It wraps at the width it is offered and is never cut short but by its line limit.
#pragma once

#include "uikit/TextBlock.h"
#include "uikit/View.h"

namespace tavelin {

/// A font that can be written in braces as well: `{13}`, `{13, QFont::Medium}`.
struct FontProp : Prop<FontToken> {
    using Prop::Prop;

    explicit(false) FontProp(double size, QFont::Weight weight = QFont::Normal)
        : Prop(FontToken{size, weight})
    {
    }
};

constexpr FontToken monospaced(double size, QFont::Weight weight = QFont::Normal)
{
    return {size, weight, true};
}

/// `Text(title, {13.5, QFont::Medium}, DesignTokens::textSecondary).lineLimit(1)`. Its own modifiers come before
/// those of `View`. A `QLabel` with the same text stands for it among the widgets.
class Text : public View {
public:
    explicit Text(Prop<QString> text, FontProp font = DesignTokens::body,
                  Prop<QColor> color = DesignTokens::textPrimary);
    /// One paragraph whose spans differ in font or colour.
    static Text spans(Prop<std::vector<TextSpan>> spans, FontProp font = DesignTokens::body,
                      Prop<QColor> color = DesignTokens::textPrimary);

    Text tracking(double tracking) const;
    Text lineSpacing(double spacing) const;
    Text lineLimit(int limit) const;
    /// Centres the lines on each other.
    Text centered() const;
    /// Wrapped lines of about one length; see `TextStyle::balanced`.
    Text balanced() const;
    Text italic(bool isItalic = true) const;
    /// By mouse; Ctrl+A and Ctrl+C work, and the context menu copies.
    Text selectable() const;

private:
    explicit Text(std::shared_ptr<Node> node);

    Text restyled(const Callback<TextStyle&>& edit) const;
};

/// Lets every text in the window forget its laid-out lines, which hold on to the faces they were shaped with, so that
/// the fonts can let go of those. Worth it for a window that is closed but kept: each text is laid out again, as it
/// was, when it is next painted.
void releaseLaidOutText(QWidget& window);

} // namespace tavelin
