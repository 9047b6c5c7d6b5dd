#include "uikit/TextBlock.h"

#include "base/Regex.h"
#include "base/Text.h"
#include "model/KeyNames.h"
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
/// Added to the measured width of what a line is to hold, in layout units: less than any glyph, more than rounding.
constexpr double lineWidthSlack = 1;
/// How close a balanced width comes to the narrowest, in layout units.
constexpr double balanceStep = 1;

bool isRightToLeft(QChar unit)
{
    const QChar::Direction direction = unit.direction();
    return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE
        || direction == QChar::DirRLO || direction == QChar::DirRLI;
}

/// Where a line of this text may begin: never inside a key name, nor inside the short quotation that names a button
/// or a setting. A balanced message, which is short and our own, also keeps its words whole.
std::vector<qsizetype> allowedLineBreaks(const QString& text, bool isBalanced)
{
    // Measuring a line's beginning by the caret's places needs text in one direction.
    if (std::ranges::any_of(text, isRightToLeft))
        return {};
    using enum text::UnspacedWords;
    std::vector<qsizetype> breaks = text::lineBreaks(text, isBalanced ? keptWhole : mayBreak);
    const auto keepWhole = [&breaks](const RegexMatch& name) {
        std::erase_if(breaks, [&name](qsizetype at) { return at > name.start && at < name.end; });
    };
    static const Regex quotedName(R"(「[^「」\n]{1,24}」|“[^“”\n]{1,24}”)");
    std::ranges::for_each(spacedKeyNames(text), keepWhole);
    std::ranges::for_each(quotedName.matches(text), keepWhole);
    return breaks;
}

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
    if (style.balanced)
        balance(lineWidth);
    elide(lineWidth);
}

TextBlock::~TextBlock() = default;

void TextBlock::breakLines(double width)
{
    m_partsAWord = false;
    m_layout->beginLayout();
    double widest = 0;
    while (m_style.lineLimit == 0 || m_layout->lineCount() < m_style.lineLimit) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (m_style.lineLimit != 1)
            keepWordsWhole(line);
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

/// Qt breaks a line between any two Chinese characters and at any space: one that would part a word or a key name
/// is ended at the allowed break before, where it has one.
void TextBlock::keepWordsWhole(QTextLine& line)
{
    const QString text = m_layout->text();
    const int start = line.textStart();
    int end = start + line.textLength();
    if (end >= text.size() || text[end - 1] == QChar::LineSeparator)
        return;
    const std::vector<qsizetype>& breaks = lineBreaks();
    if (breaks.empty())
        return;
    // A break that Qt does not know leads it to an earlier one, which is looked at in turn.
    constexpr int tries = 3;
    for (int tried = 0; tried < tries && !std::ranges::binary_search(breaks, end); ++tried) {
        const auto after = std::ranges::lower_bound(breaks, end);
        if (after == breaks.begin() || *std::prev(after) <= start) {
            m_partsAWord = true;
            return;
        }
        qsizetype last = *std::prev(after);
        while (last > start && text[last - 1].isSpace())
            --last;
        line.setLineWidth(std::abs(line.cursorToX(int(last)) - line.cursorToX(start)) + lineWidthSlack);
        end = start + line.textLength();
    }
}

const std::vector<qsizetype>& TextBlock::lineBreaks()
{
    if (!m_lineBreaks)
        m_lineBreaks = allowedLineBreaks(m_layout->text(), m_style.balanced);
    return *m_lineBreaks;
}

bool TextBlock::isLaidOutWhole() const
{
    const int count = m_layout->lineCount();
    if (count == 0)
        return m_layout->text().isEmpty();
    const QTextLine last = m_layout->lineAt(count - 1);
    return last.textStart() + last.textLength() >= m_layout->text().size();
}

/// The narrowest width that keeps the number of lines, found by halving, unless the text is cut short or a word
/// had to be parted.
void TextBlock::balance(double width)
{
    const int count = m_layout->lineCount();
    if (count < 2 || m_partsAWord || !isLaidOutWhole())
        return;
    double fits = width;
    double tooNarrow = width / (count + 1);
    while (fits - tooNarrow > balanceStep) {
        const double middle = (fits + tooNarrow) / 2;
        breakLines(middle);
        const bool same = m_layout->lineCount() == count && !m_partsAWord && isLaidOutWhole();
        (same ? fits : tooNarrow) = middle;
    }
    breakLines(fits);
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
    m_lineBreaks.reset();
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
