// Text as people see it: lengths count graphemes, and comparisons follow Unicode.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavelin::text {

/// Empty, or nothing but white space and line breaks.
bool isBlank(QStringView text);
/// The trimmed text, or nothing when it is absent or blank.
std::optional<QString> nonBlank(const std::optional<QString>& text);

QStringList graphemes(QStringView text);
qsizetype length(QStringView text);

/// One grapheme may hold any number of combining marks or joined symbols, so a count of graphemes alone does not
/// bound what a cut keeps. These cuts also keep at most `unitLimit` UTF-16 units, or by default more than that many
/// graphemes of real writing ever take; a cut by units falls between two code points, never inside a surrogate pair.
QString prefix(QStringView text, qsizetype graphemeCount);
QString prefix(QStringView text, qsizetype graphemeCount, qsizetype unitLimit);
QString suffix(QStringView text, qsizetype graphemeCount);
QString suffix(QStringView text, qsizetype graphemeCount, qsizetype unitLimit);

/// Running text of Chinese and Japanese may break between any two characters; a short message reads better with its
/// words whole, which ICU's dictionary finds.
enum class UnspacedWords { mayBreak, keptWhole };

/// Where a wrapped line may begin, ascending and inside the text, by the line-breaking rules of Unicode. Words kept
/// whole are also kept together with a neighbour of one character, which their dictionary often leaves alone.
std::vector<qsizetype> lineBreaks(QStringView text, UnspacedWords unspacedWords);

/// Keys for comparing and searching; not for display.
QString foldCase(QStringView text);
QString foldCaseAndDiacritics(QStringView text);

bool equalsIgnoringCase(QStringView a, QStringView b);
bool containsIgnoringCase(QStringView text, QStringView part);

/// Orders as a person expects of a list of names: negative, zero or positive.
int collateIgnoringCase(QStringView a, QStringView b);

/// Nothing when the bytes are not well-formed UTF-8. A leading byte-order mark is dropped.
std::optional<QString> fromUtf8(QByteArrayView bytes);

} // namespace tavelin::text
