/*
 * Blank lines are dropped, the rest are put in reading order, and each then joins the nearest open
 * builder that accepts it or starts a new one. A builder compares a newcomer only with the line it
 * took last, so the sort has to come before the grouping. Finished builders become blocks, which
 * are sorted once more. Separately, a block's text and measures decide whether it counts as a
 * label or a paragraph.
 */
#include "screen/OCRBlock.h"

#include "base/Numbers.h"
#include "base/Regex.h"
#include "base/Text.h"

#include <algorithm>
#include <cmath>

namespace tavelin {
namespace {

constexpr double sameRowTolerance = 0.65; // In line heights.
constexpr double widestLineGap = 0.8; // In line heights.
constexpr double leftEdgeTolerance = 0.04; // Of the picture's width.
constexpr double widestContinuation = 1.4; // Of the line above.
constexpr double equalGapTolerance = 0.001;

double rowHeight(const RecognizedLine& line)
{
    return line.box.height;
}

double rowHeight(const OCRBlock& block)
{
    return block.lineHeight;
}

template <class Item>
bool readsBefore(const Item& a, const Item& b)
{
    // Centres are compared, not edges, so lines of unequal height can still share a row. With
    // heights of 0.04 the limit is 0.026: centres at 0.50 and 0.52 are on one row, and the left
    // one reads first.
    if (std::abs(a.box.midY() - b.box.midY()) <= sameRowTolerance * std::max(rowHeight(a), rowHeight(b)))
        return a.box.minX() < b.box.minX();
    // y grows upwards, so the larger top edge is the higher one on the picture.
    return a.box.maxY() > b.box.maxY();
}

/// "On one row" is not transitive, and the standard sorts may run off the range with such an order. An insertion
/// sort is stable and stays inside it, whatever the answers.
template <class Item>
void sortInReadingOrder(std::vector<Item>& items)
{
    for (std::size_t next = 1; next < items.size(); ++next) {
        for (std::size_t at = next; at > 0 && readsBefore(items[at], items[at - 1]); --at)
            std::swap(items[at], items[at - 1]);
    }
}

bool isListItemStart(const QString& text)
{
    // A hyphen or asterisk needs a space and then something visible after it: "- item" is a
    // marker, "-5" is not.
    static const Regex marker(R"(\A\h*(?:[•·]|[-*] \h*\H|\p{Nd}[).、]))");
    return marker.isFoundIn(text);
}

bool endsClause(const QString& text)
{
    static const Regex clauseEnd(R"([。.!?！？；;：:]\h*\z)");
    return clauseEnd.isFoundIn(text);
}

bool hasIdeographicScalar(const QString& text)
{
    static const Regex ideograph(R"([\u4E00-\u9FFF\u3400-\u4DBF\u3040-\u30FF\uAC00-\uD7AF])");
    return ideograph.isFoundIn(text);
}

// One ideographic character on either side of the line break is enough to leave the space out:
// "open" and "file" become "open file", while "打开" and "file" are joined directly.
bool needsSpaceBetween(const QString& above, const QString& below)
{
    return !hasIdeographicScalar(text::suffix(above.trimmed(), 1))
        && !hasIdeographicScalar(text::prefix(below.trimmed(), 1));
}

/// A block under construction. New lines are measured against its last line, not against the whole.
struct Builder {
    QString text;
    NormalizedBox box;
    std::vector<double> heights;
    RecognizedLine last;

    // Negative when the line overlaps the last one vertically, as a neighbour on the same row
    // does.
    double gapTo(const RecognizedLine& line) const { return last.box.minY() - line.box.maxY(); }
    double indentOf(const RecognizedLine& line) const { return std::abs(last.box.minX() - line.box.minX()); }

    bool canAppend(const RecognizedLine& line) const
    {
        const double height = std::max(last.box.height, line.box.height);
        return height > 0 && gapTo(line) < widestLineGap * height && indentOf(line) < leftEdgeTolerance
            && line.box.width <= widestContinuation * last.box.width && !isListItemStart(line.text)
            && !endsClause(last.text);
    }

    bool isCloserTo(const RecognizedLine& line, const Builder& rival) const
    {
        // Gaps that differ by no more than the tolerance count as equal, and then the better
        // aligned left edge decides.
        if (std::abs(gapTo(line) - rival.gapTo(line)) > equalGapTolerance)
            return gapTo(line) < rival.gapTo(line);
        return indentOf(line) < rival.indentOf(line);
    }

    void append(const RecognizedLine& line)
    {
        // This needs the previous line, so it must run before last is replaced below.
        if (needsSpaceBetween(last.text, line.text))
            text += u' ';
        text += line.text;
        box = box.united(line.box);
        heights.push_back(line.box.height);
        last = line;
    }
};

} // namespace

std::vector<OCRBlock> buildBlocks(std::vector<RecognizedLine> lines)
{
    // Left in, a blank line could become a builder's last line, and the next one would be measured
    // against it.
    std::erase_if(lines, [](const RecognizedLine& line) { return text::isBlank(line.text); });
    sortInReadingOrder(lines);

    std::vector<Builder> builders;
    for (const RecognizedLine& line : lines) {
        Builder* closest = nullptr;
        for (Builder& builder : builders) {
            // On a full tie the earlier builder is kept, because isCloserTo is strict.
            if (builder.canAppend(line) && (!closest || builder.isCloserTo(line, *closest)))
                closest = &builder;
        }
        // The pointer leads into the vector, which grows only when no builder was chosen, so it is
        // not used after a reallocation.
        if (closest)
            closest->append(line);
        else
            builders.push_back({line.text, line.box, {line.box.height}, line});
    }

    std::vector<OCRBlock> blocks;
    for (const Builder& builder : builders)
        blocks.push_back({builder.text, builder.box, median(builder.heights)});
    // Builders stand in the order of their first lines, but blocks are compared by their whole
    // boxes and median heights, which can give another order.
    sortInReadingOrder(blocks);
    return blocks;
}

ScreenshotBlockKind screenshotBlockKind(const QString& text, const NormalizedBox& box, double lineHeight)
{
    constexpr double tallestSingleLine = 1.6;
    constexpr qsizetype shortestSentence = 16;
    constexpr qsizetype shortestUnpunctuatedParagraph = 40;
    static const Regex sentenceMark("[。．.!?！？…；;]");

    // Any one of three signs makes a paragraph. With a line height of 0.03, a box taller than
    // 0.048 is taken to hold more than one line; a height of zero skips that test. Otherwise 40
    // characters suffice, or 16 if a sentence mark occurs anywhere in the text.
    const qsizetype length = text::length(text.trimmed());
    const bool isParagraph = (lineHeight > 0 && box.height > tallestSingleLine * lineHeight)
        || length >= shortestUnpunctuatedParagraph || (length >= shortestSentence && sentenceMark.isFoundIn(text));
    return isParagraph ? ScreenshotBlockKind::paragraph : ScreenshotBlockKind::shortLabel;
}

} // namespace tavelin
