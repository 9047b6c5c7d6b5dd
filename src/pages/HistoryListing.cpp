/*
 * Turns the stored dictations into what the history page shows and what it exports. A search runs
 * over lower-cased copies made once per history and yields pointers into it; grouping then sorts
 * those pointers by age and gives each group its title and date. Ages are judged against one
 * moment that the caller passes in, so a whole list is measured by the same clock. Interface texts
 * use the interface's language, while exported dates follow the system locale.
 */
#include "pages/HistoryListing.h"

#include "base/Format.h"
#include "base/SystemLocale.h"
#include "model/L10n.h"
#include "pages/SearchQuery.h"

#include <algorithm>

namespace tavelin {
namespace {

enum class Age { today, yesterday, lastWeek, earlier };

/// The limits between the ages, worked out once for a whole list.
class AgeScale {
public:
    // Converts to local time once and hands on to the private constructor, so that all four limits
    // come from the same instant.
    explicit AgeScale(Date now)
        : AgeScale(now.localDateTime())
    {
    }

    Age ageOf(Date date) const
    {
        // Today and yesterday are bounded by local midnights, but the week by the time of day.
        // With now at the 10th, 15:00, a record of the 3rd at 16:00 is lastWeek and one of the 3rd
        // at 14:00 is earlier.
        if (date >= m_yesterday && date < m_tomorrow)
            return date >= m_today ? Age::today : Age::yesterday;
        return date >= m_weekAgo ? Age::lastWeek : Age::earlier;
    }

private:
    explicit AgeScale(const QDateTime& now)
        : m_weekAgo(Date::fromDateTime(now.addDays(-7)))
        , m_yesterday(Date::fromDateTime(now.date().addDays(-1).startOfDay()))
        , m_today(Date::fromDateTime(now.date().startOfDay()))
        , m_tomorrow(Date::fromDateTime(now.date().addDays(1).startOfDay()))
    {
    }

    Date m_weekAgo;
    Date m_yesterday;
    Date m_today;
    Date m_tomorrow;
};

struct Heading {
    QString label;
    QString datePattern;
};

Heading headingOf(Age age)
{
    using L10n::text;
    const QString dayPattern = text("M 月 d 日", "MMM d");
    switch (age) {
    case Age::today: return {text("今天", "Today"), "EEEE · " + dayPattern};
    case Age::yesterday: return {text("昨天", "Yesterday"), "EEEE · " + dayPattern};
    case Age::lastWeek: return {text("上周", "Last Week"), dayPattern};
    case Age::earlier: return {text("更早", "Earlier"), text("y 年 M 月", "MMM yyyy")};
    }
    return {};
}

} // namespace

SearchableHistory::SearchableHistory(std::vector<DictationHistoryItem> history)
    : m_history(std::move(history))
{
    // Goes through the member, since the parameter has been moved from. One entry per record in
    // the same order: filteredHistory relies on equal indexes.
    for (const DictationHistoryItem& item : m_history)
        m_lowerCasedTexts.push_back(
            {item.processedText.toLower(), item.rawText.toLower(), item.targetAppName.toLower()});
}

HistorySelection SearchableHistory::filteredHistory(const QString& searchText) const
{
    const SearchQuery query(searchText);
    const auto matches = [&](const QString& text) { return query.isFoundInLowerCased(text); };
    HistorySelection found;
    for (std::size_t index = 0; index < m_history.size(); ++index) {
        if (std::ranges::any_of(m_lowerCasedTexts[index], matches))
            found.push_back(&m_history[index]);
    }
    return found;
}

std::vector<DateGroup> dateGroups(const HistorySelection& items, Date now)
{
    const AgeScale scale(now);
    std::vector<DateGroup> groups;
    for (const DictationHistoryItem* item : items) {
        const auto [label, datePattern] = headingOf(scale.ageOf(item->createdAt));
        // The label is the key of a group, so records that arrive out of order still join the
        // group they belong to. There are at most four groups, which keeps the linear search
        // short.
        if (const auto group = std::ranges::find(groups, label, &DateGroup::label); group != groups.end())
            group->items.push_back(item);
        else
            groups.push_back({label, formatDate(item->createdAt, L10n::formatLocale(), datePattern), {item}});
    }
    return groups;
}

QString rowTimeText(Date createdAt, Date now)
{
    // daysTo counts midnights passed, not spans of 24 hours: from 23:55 to 00:05 is one day. Older
    // records get the weekday as well, because their group title covers several days.
    const qint64 daysAgo = createdAt.localDateTime().daysTo(now.localDateTime());
    return formatDate(createdAt, L10n::formatLocale(), daysAgo == 0 || daysAgo == 1 ? "HH:mm" : "E HH:mm");
}

QString displayText(const DictationHistoryItem& item)
{
    return item.processedText.isEmpty() ? item.rawText : item.processedText;
}

QString exportLine(const DictationHistoryItem& item)
{
    return format("[{}] [{}] {}", formatDate(item.createdAt, systemLocale(), "yyyy-MM-dd HH:mm"), item.targetAppName,
                  displayText(item));
}

QString exportText(const std::vector<DictationHistoryItem>& history)
{
    // Joining puts breaks only between records, so there is none after the last. A text with line
    // breaks of its own keeps them.
    QStringList lines;
    for (const DictationHistoryItem& item : history)
        lines.append(exportLine(item));
    return lines.join(u'\n');
}

QString historySubtitle(std::size_t count, bool isSynced)
{
    const QString latest = format(L10n::text("本地最近 {} 条", "Latest {} local records"), count);
    return isSynced ? latest : latest + L10n::text(" · 永不上传", " · never uploaded");
}

} // namespace tavelin
