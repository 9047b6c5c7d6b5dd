// Measures, wraps, elides and paints plain text. `Text` is the view; use this directly in a canvas or a delegate.
#pragma once

#include "model/DesignTokens.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;
class QTextLine;

namespace tavelin {

/// The token's font for a widget that draws its own text, which can only have a whole size.
QFont widgetFont(FontToken token);
/// The same for every script, so that a Chinese line is no taller than an English one.
double lineHeight(FontToken font);

struct TextStyle {
    FontToken font = DesignTokens::body;
    QColor color = DesignTokens::textPrimary;
    double tracking = 0;
    double lineSpacing = 0;
    /// 0 for no limit. The last line ends in an ellipsis when text is left over.
    int lineLimit = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool italic = false;
    /// Lines of about one length, at the narrowest width that needs no more of them: a short message that wraps
    /// leaves no word alone on its last line.
    bool balanced = false;
};

/// A stretch of a paragraph that may have a font or a colour of its own.
struct TextSpan {
    QString text;
    std::optional<FontToken> font;
    std::optional<QColor> color;

    bool operator==(const TextSpan&) const = default;
};

class TextBlock {
public:
    /// Wrapped at the width; a negative one breaks lines only where the text does.
    TextBlock(const std::vector<TextSpan>& spans, const TextStyle& style, double width);
    TextBlock(const QString& text, const TextStyle& style, double width = -1);
    ~TextBlock();

    /// As wide as the widest line.
    QSizeF size() const { return m_size; }
    double firstBaseline() const;
    bool isElided() const { return m_isElided; }
    /// As it is shown, ellipsis included.
    QString text() const;

    /// The selection is a range of positions in `text()`.
    void paint(QPainter& painter, QPointF topLeft, int selectionStart = 0, int selectionEnd = 0) const;
    int positionAt(QPointF point) const;

private:
    void breakLines(double width);
    void keepWordsWhole(QTextLine& line);
    const std::vector<qsizetype>& lineBreaks();
    bool isLaidOutWhole() const;
    void balance(double width);
    void elide(double width);

    TextStyle m_style;
    std::unique_ptr<QTextLayout> m_layout;
    /// Where the lines of the text may begin, once a line has wrapped; empty where they must follow Qt's own breaks.
    std::optional<std::vector<qsizetype>> m_lineBreaks;
    /// A line had to end where no break was allowed: inside a word longer than the line, or a key name.
    bool m_partsAWord = false;
    QSizeF m_size;
    bool m_isElided = false;
};

} // namespace tavelin
