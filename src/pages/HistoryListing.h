// How the history page finds, groups, dates and exports the records. Days are those of the local calendar.
#pragma once

#include "base/Date.h"
#include "model/DictationHistoryItem.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tavelin {

/// Refers into the history, so it must not outlive it.
using HistorySelection = std::vector<const DictationHistoryItem*>;

struct DateGroup {
    QString label;
    QString sub; ///< The date of the first record.
    HistorySelection items;
};

/// The records with their texts in lower case, which takes too long to make anew at each keystroke.
class SearchableHistory {
public:
    explicit SearchableHistory(std::vector<DictationHistoryItem> history);

    /// Searches both texts and the name of the application.
    HistorySelection filteredHistory(const QString& searchText) const;

private:
    std::vector<DictationHistoryItem> m_history;
    std::vector<QStringList> m_lowerCasedTexts;
};

/// Today, yesterday, last week and earlier, in the order in which their first records are met.
std::vector<DateGroup> dateGroups(const HistorySelection& items, Date now);

QString rowTimeText(Date createdAt, Date now);
/// The processed text, or the raw one when there is none.
QString displayText(const DictationHistoryItem& item);

QString exportLine(const DictationHistoryItem& item);
QString exportText(const std::vector<DictationHistoryItem>& history);

/// It promises that nothing is uploaded only while that is true.
QString historySubtitle(std::size_t count, bool isSynced);

} // namespace tavelin
