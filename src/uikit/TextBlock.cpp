#include "uikit/TextBlock.h"

#include "uikit/Geometry.h"
#include "uikit/Painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tavelin {
namespace {

/// Qt rounds font sizes to whole pixels. Laying text out this much larger, and painting it smaller, keeps the halves.
constexpr double magnification = 2;
constexpr QChar ellipsis = u'…';
/// More than any line holds; what lies beyond the line limit by this measure is never shaped.
constexpr qsizetype longestLine = 1000;

QFont fontAt(FontToken token, double scale)
{
    QFont font;
    font.setFamilies({token.monospaced ? "JetBrains Mono" : "Inter", "Noto Sans CJK SC"});
    font.setStyleHint(token.monospaced ? QFont::Monospace : QFont::SansSerif, QFont::NoSubpixelAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(std::max(1, qRound(token.size * scale)));
    font.setWeight(token.weight);
    return font;
}

QFont layoutFont(FontToken token, const TextStyle& style)
{
    QFont font = fontAt(token, magnification);
    if (style.tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.tracking * magnification);
    font.setItalic(style.italic);
    return font;
}

} // namespace

QFont widgetFont(FontToken token)
{
    return fontAt(token, 1);
}

double lineHeight(FontToken font)
{
    return std::round(font.size * 1.21);
}

TextBlock::TextBlock(const QString& text, const TextStyle& style, double width)
    : TextBlock(std::vector<TextSpan>{{text}}, style, width)
{
}

TextBlock::TextBlock(const std::vector<TextSpan>& spans, const TextStyle& style, double width)
    : m_style(style)
    , m_layout(std::make_unique<QTextLayout>())
{
    QString whole;
    QList<QTextLayout::FormatRange> formats;
    for (const TextSpan& span : spans) {
        const QString part = QString(span.text).remove(u'\r').replace(u'\n', QChar::LineSeparator);
        QTextCharFormat format;
        if (span.font)
            format.setFont(layoutFont(*span.font, style));
        if (span.color)
            format.setForeground(*span.color);
        if (span.font || span.color)
            formats.append({int(whole.size()), int(part.size()), format});
        whole += part;
    }
    if (style.lineLimit > 0)
        whole.truncate(style.lineLimit * longestLine);

    QTextOption option;
    option.setWrapMode(style.lineLimit == 1 ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    m_layout->setText(whole);
    m_layout->setFont(layoutFont(style.font, style));
    m_layout->setFormats(formats);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);

    const double lineWidth = width < 0 ? unbounded / 10 : width * magnification;
    breakLines(lineWidth);
    elide(lineWidth);
}

TextBlock::~TextBlock() = default;

void TextBlock::breakLines(double width)
{
    m_layout->beginLayout();
    double widest = 0;
    while (m_style.lineLimit == 0 || m_layout->lineCount() < m_style.lineLimit) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        widest = std::max(widest, line.naturalTextWidth());
    }
    m_layout->endLayout();

    const double pitch = lineHeight(m_style.font) + m_style.lineSpacing;
    const double share = m_style.alignment & Qt::AlignRight ? 1 : m_style.alignment & Qt::AlignHCenter ? 0.5 : 0;
    for (int index = 0; index < m_layout->lineCount(); ++index) {
        QTextLine line = m_layout->lineAt(index);
        const double baseline = (firstBaseline() + index * pitch) * magnification;
        line.setPosition({(widest - line.naturalTextWidth()) * share, baseline - line.ascent()});
    }
    m_size = {std::ceil(widest / magnification), std::max(m_layout->lineCount(), 1) * pitch - m_style.lineSpacing};
}

void TextBlock::elide(double width)
{
    if (m_layout->lineCount() == 0)
        return;
    const QTextLine last = m_layout->lineAt(m_layout->lineCount() - 1);
    const QString whole = m_layout->text();
    int end = last.textStart() + last.textLength();
    if (QStringView(whole).mid(end).trimmed().isEmpty())
        return;

    const double room = width - QFontMetricsF(m_layout->font()).horizontalAdvance(ellipsis);
    const auto reach = [&](int position) {
        return std::abs(last.cursorToX(position) - last.cursorToX(last.textStart()));
    };
    while (end > last.textStart() && (whole[end - 1].isSpace() || reach(end) > room))
        end = m_layout->previousCursorPosition(end);
    m_isElided = true;
    // An ellipsis with nothing before it would only look like a stray mark.
    m_layout->setText(end > 0 ? whole.left(end) + ellipsis : QString());
    breakLines(width);
}

double TextBlock::firstBaseline() const
{
    // Centres the capitals in the line.
    constexpr double capitalHeight = 0.727;
    return std::round((lineHeight(m_style.font) + m_style.font.size * capitalHeight) / 2);
}

QString TextBlock::text() const
{
    return m_layout->text().replace(QChar::LineSeparator, u'\n');
}

void TextBlock::paint(QPainter& painter, QPointF topLeft, int selectionStart, int selectionEnd) const
{
    QList<QTextLayout::FormatRange> selections;
    if (selectionEnd > selectionStart) {
        QTextCharFormat highlight;
        highlight.setBackground(withOpacity(DesignTokens::accent, 0.2));
        selections.append({selectionStart, selectionEnd - selectionStart, highlight});
    }
    painter.save();
    painter.translate(snapped(painter, {topLeft, m_size}).topLeft());
    painter.scale(1 / magnification, 1 / magnification);
    painter.setPen(m_style.color);
    m_layout->draw(&painter, {}, selections);
    painter.restore();
}

int TextBlock::positionAt(QPointF point) const
{
    const double index = std::floor(point.y() / (lineHeight(m_style.font) + m_style.lineSpacing));
    if (index < 0)
        return 0;
    if (index >= m_layout->lineCount())
        return int(m_layout->text().size());
    return m_layout->lineAt(int(index)).xToCursor(point.x() * magnification);
}

} // namespace tavelin
