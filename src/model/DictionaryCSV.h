// Reads and writes the dictionary as CSV. The reader is lenient: it never fails, and counts the rows it leaves out.
#pragma once

#include "model/DictionaryEntry.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace tavelin {

/// Neither an import nor learning from edits takes the dictionary past this many entries.
constexpr qsizetype dictionaryCapacity = 2'000;
/// In graphemes.
constexpr qsizetype longestTerm = 80;

struct DictionaryCSVEntry {
    QString term;
    QString replacement; ///< Always empty.
    QString note;

    bool operator==(const DictionaryCSVEntry&) const = default;
};

struct DictionaryCSVImportResult {
    std::vector<DictionaryCSVEntry> entries;
    int skippedBlank = 0;
    int skippedDuplicate = 0;
    int skippedTooLong = 0;

    bool operator==(const DictionaryCSVImportResult&) const = default;
};

struct DictionaryCSVImportPreview {
    QUuid id = QUuid::createUuid();
    QString fileName;
    DictionaryCSVImportResult result;
    int incomingNewCount = 0;

    bool operator==(const DictionaryCSVImportPreview&) const = default;
};

DictionaryCSVImportResult parseDictionaryCSV(const QString& text);
QString makeDictionaryCSV(const std::vector<DictionaryEntry>& entries);

/// How many more entries an import may add.
qsizetype dictionaryRoom(qsizetype currentCount);

QString dictionaryCSVNoEntriesMessage(const QString& fileName);
QString dictionaryCSVCapacityMessage(qsizetype currentCount, qsizetype newCount);

} // namespace tavelin
