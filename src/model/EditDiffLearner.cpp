/*
 * Compares an inserted text with its edited form and returns the short replacements between them.
 * Both texts become lists of characters, a table of longest common subsequences aligns them, and
 * walking that table back yields the stretches that differ. Each stretch is widened to a readable
 * piece, turned into a pair of strings and filtered. Nothing is kept between calls.
 */
#include "model/EditDiffLearner.h"

#include "base/Text.h"

#include <QStringList>

#include <algorithm>
#include <ranges>

namespace tavelin::EditDiffLearner {
namespace {

constexpr qsizetype longestText = 500;
// Share of the inserted characters that must survive in order: of 10, at least 6.
constexpr double leastCommonShare = 0.6;
constexpr qsizetype longestSide = 8;
constexpr std::size_t mostPairs = 3;

/// The characters of the two texts.
struct Texts {
    QStringList inserted;
    QStringList edited;
};

/// A position in each text.
struct Point {
    qsizetype i = 0;
    qsizetype j = 0;

    Point moved(qsizetype step) const { return {i + step, j + step}; }
};

/// A stretch in which the texts differ.
struct Run {
    Point start;
    Point end;

    // Zero for a pure insertion or deletion, which has no text on one side and so cannot form a
    // pair.
    qsizetype shorterSide() const { return std::min(end.i - start.i, end.j - start.j); }
};

using LcsTable = std::vector<std::vector<int>>;

/// Composed, so that equal strings are exactly the canonically equivalent characters.
QStringList characters(const QString& text)
{
    return text::graphemes(text.normalized(QString::NormalizationForm_C));
}

LcsTable lcsTable(const Texts& texts)
{
    // Cell [i][j] holds the common length of the first i and first j characters. The extra row and
    // column of zeros stand for empty beginnings.
    LcsTable table(texts.inserted.size() + 1, std::vector<int>(texts.edited.size() + 1));
    for (qsizetype i = 1; i <= texts.inserted.size(); ++i) {
        for (qsizetype j = 1; j <= texts.edited.size(); ++j) {
            table[i][j] = texts.inserted[i - 1] == texts.edited[j - 1] ? table[i - 1][j - 1] + 1
                                                                       : std::max(table[i - 1][j], table[i][j - 1]);
        }
    }
    return table;
}

bool isInside(const Texts& texts, Point point)
{
    return point.i >= 0 && point.j >= 0 && point.i < texts.inserted.size() && point.j < texts.edited.size();
}

bool isCommon(const Texts& texts, Point point)
{
    return isInside(texts, point) && texts.inserted[point.i] == texts.edited[point.j];
}

bool isCommonWordCharacter(const Texts& texts, Point point)
{
    constexpr char16_t lastAscii = 127;
    if (!isCommon(texts, point))
        return false;
    const QString& character = texts.inserted[point.i];
    // Limited to ASCII because Chinese has no spaces between words, so widening would run on to
    // the next punctuation mark.
    return character.size() == 1 && character[0].unicode() <= lastAscii && character[0].isLetterOrNumber();
}

/// Walks the table back from the ends of the texts, so the runs come last first.
std::vector<Run> differences(const Texts& texts, const LcsTable& table)
{
    std::vector<Run> runs;
    Point at{texts.inserted.size(), texts.edited.size()};
    // The far end of the stretch being walked, while "at" is its near end. A shared character
    // closes the stretch and moves both.
    Point runEnd = at;
    const auto emitPendingRun = [&] {
        if (const Run run{at, runEnd}; run.shorterSide() > 0)
            runs.push_back(run);
    };
    while (at.i > 0 || at.j > 0) {
        if (isCommon(texts, at.moved(-1))) {
            emitPendingRun();
            runEnd = at = at.moved(-1);
        } else if (at.j > 0 && (at.i == 0 || table[at.i][at.j - 1] >= table[at.i - 1][at.j])) {
            --at.j;
        } else {
            --at.i;
        }
    }
    // A stretch that reaches the start of the texts has no shared character before it to close it.
    emitPendingRun();
    return runs;
}

/// A changed letter stands for its whole word, and a lone character means little without a neighbour.
Run widened(const Texts& texts, Run run)
{
    // For "cat" and "cut" the stretch a/u grows to cat/cut. Both positions move in step, so only
    // characters shared by both texts are added.
    while (isCommonWordCharacter(texts, run.start.moved(-1)))
        run.start = run.start.moved(-1);
    while (isCommonWordCharacter(texts, run.end))
        run.end = run.end.moved(1);
    if (run.shorterSide() > 1)
        return run;
    // The neighbour is shared by both texts: 我在 and 我再 give that whole pair instead of 在/再. The
    // following character serves only when nothing precedes.
    if (isInside(texts, run.start.moved(-1)))
        run.start = run.start.moved(-1);
    else if (isInside(texts, run.end))
        run.end = run.end.moved(1);
    return run;
}

ReplacementPair pairOf(const Texts& texts, Run run)
{
    return {.wrong = texts.inserted.sliced(run.start.i, run.end.i - run.start.i).join(QString()),
            .correct = texts.edited.sliced(run.start.j, run.end.j - run.start.j).join(QString())};
}

bool isPunctuationOrWhitespace(const QString& side)
{
    return std::ranges::all_of(side.toUcs4(),
                               [](char32_t code) { return QChar::isPunct(code) || QChar::isSpace(code); });
}

bool isUsefulPair(const ReplacementPair& pair)
{
    const auto isUseful = [](const QString& side) {
        // Measured after widening, so a corrected letter in a nine-letter English word is dropped.
        return text::length(side) <= longestSide && !isPunctuationOrWhitespace(side);
    };
    return pair.wrong != pair.correct && isUseful(pair.wrong) && isUseful(pair.correct);
}

} // namespace

std::vector<ReplacementPair> learnReplacementPairs(const QString& inserted, const QString& edited)
{
    if (text::length(inserted) > longestText)
        return {};
    const Texts texts{characters(inserted), characters(text::suffix(edited, longestText))};
    const LcsTable table = lcsTable(texts);
    // Two empty texts pass this test, but then produce no stretches and so no pairs.
    if (leastCommonShare * static_cast<double>(texts.inserted.size()) > table.back().back())
        return {};

    const std::vector<Run> runs = differences(texts, table);
    std::vector<ReplacementPair> pairs;
    // Reversed back into text order, so that the limit keeps the earliest pairs. The same
    // correction made twice is listed once.
    for (const Run& run : runs | std::views::reverse) {
        const ReplacementPair pair = pairOf(texts, widened(texts, run));
        if (pairs.size() < mostPairs && isUsefulPair(pair) && std::ranges::count(pairs, pair) == 0)
            pairs.push_back(pair);
    }
    return pairs;
}

} // namespace tavelin::EditDiffLearner
