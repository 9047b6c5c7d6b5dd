/*
 * Turns CSV text into dictionary entries, and entries back into CSV. An import first splits the
 * whole text into rows of raw cells, then drops a header, picks one term from each row and counts
 * the rows it rejects by reason. An export writes a single column under a header that the import
 * recognises. The capacity is not applied while parsing; separate functions work out the remaining
 * room and word the messages.
 */
#include "model/DictionaryCSV.h"

#include "base/Format.h"
#include "base/Text.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace tavelin {
namespace {

// Compared with a lower-cased first cell whose whitespace is simplified, so a new word must be in
// lower case with single spaces.
constexpr std::array headerWords{"term",         "word", "words", "name",     "phrase",   "correct_term",
                                 "correct term", "词条", "单词",  "正确词条", "正确写法", "正确人名或专有名词"};

/// Rows of blank cells vanish, which also takes care of the empty row between a CR and its LF.
std::vector<QStringList> splitDictionaryCSVRows(const QString& text)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString cell;
    const auto endCell = [&] { row.append(std::exchange(cell, {})); };
    const auto endRow = [&] {
        endCell();
        if (!std::ranges::all_of(row, text::isBlank))
            rows.push_back(row);
        row.clear();
    };

    // Quotes toggle this state, and commas and line breaks inside them belong to the cell. A
    // doubled quote inside quotes gives one: "a ""b""" is read as a "b".
    bool isQuoted = false;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text[index];
        if (isQuoted && QStringView(text).sliced(index).startsWith(u"\"\""))
            cell.append(text[++index]);
        else if (character == '"')
            isQuoted = !isQuoted;
        else if (!isQuoted && character == ',')
            endCell();
        else if (!isQuoted && (character == '\n' || character == '\r'))
            endRow();
        else
            cell.append(character);
    }
    // Flushes the last row when the text has no final line break, or when a quote was never
    // closed.
    endRow();
    return rows;
}

QString normalizeDictionaryCSVCell(const QStringList& row, qsizetype column)
{
    // A missing column reads as an empty string, so short rows need no check. Line breaks from a
    // quoted cell become single spaces.
    return row.value(column).simplified();
}

bool isHeader(const QStringList& row)
{
    const QString first = normalizeDictionaryCSVCell(row, 0).toLower();
    return std::ranges::any_of(headerWords, [&](const char* word) { return first == word; });
}

QString quotedIfNeeded(QString cell)
{
    if (std::ranges::none_of(cell, [](QChar character) { return QStringView(u",\"\n\r").contains(character); }))
        return cell;
    return '"' + cell.replace("\"", "\"\"") + '"';
}

} // namespace

DictionaryCSVImportResult parseDictionaryCSV(const QString& text)
{
    const std::vector<QStringList> rows = splitDictionaryCSVRows(text);
    // The check for rows also guards front(), and keeps the subspan below within bounds.
    const bool hasHeader = !rows.empty() && isHeader(rows.front());

    DictionaryCSVImportResult result;
    QSet<QString> accepted;
    for (const QStringList& row : std::span(rows).subspan(hasHeader ? 1 : 0)) {
        // In old two-column files the second column holds the correct form.
        const QString second = normalizeDictionaryCSVCell(row, 1);
        const QString term = second.isEmpty() ? normalizeDictionaryCSVCell(row, 0) : second;
        if (term.isEmpty()) {
            // Wholly blank rows are already gone, so this counts rows with text only in other
            // columns, such as a note without a term.
            ++result.skippedBlank;
        } else if (text::length(term) > longestTerm) {
            ++result.skippedTooLong;
        } else if (accepted.contains(term.toLower())) {
            ++result.skippedDuplicate;
        } else {
            // Case is ignored and the first spelling wins: "Qt" followed by "QT" gives one entry,
            // "Qt", and one duplicate.
            accepted.insert(term.toLower());
            result.entries.push_back({.term = term, .note = normalizeDictionaryCSVCell(row, 2)});
        }
    }
    return result;
}

QString makeDictionaryCSV(const std::vector<DictionaryEntry>& entries)
{
    QString csv = "term\n";
    for (const DictionaryEntry& entry : entries)
        csv += quotedIfNeeded(entry.key()) + '\n';
    return csv;
}

qsizetype dictionaryRoom(qsizetype currentCount)
{
    // A count of 1,990 leaves 10; 2,050 leaves 0, and a negative count is taken as 0.
    return dictionaryCapacity - std::clamp<qsizetype>(currentCount, 0, dictionaryCapacity);
}

QString dictionaryCSVNoEntriesMessage(const QString& fileName)
{
    return text::nonBlank(fileName).value_or("这个文件") + " 中没有找到可导入的词条。";
}

QString dictionaryCSVCapacityMessage(qsizetype currentCount, qsizetype newCount)
{
    // The limit is spelled out in the text, so it must change together with dictionaryCapacity.
    return format(
        "CSV 导入会超过 2,000 条词典容量；当前还可新增 {} 条，本次包含 {} 条新词。请拆分文件，或联系支持协助扩容。",
        dictionaryRoom(currentCount), std::max<qsizetype>(newCount, 0));
}

} // namespace tavelin
