#include "engine/SummaryBulletPoints.h"

#include "base/Regex.h"

namespace tavelin {

std::optional<QStringList> summaryBulletPoints(const QString& summary)
{
    constexpr qsizetype mostPoints = 5;
    static const Regex line(R"(\S\V*)");
    // One marker only, and a number only with its punctuation: "2024年", "三星", "3.5%" and "-5°C" are the text.
    static const Regex marker(
        R"(\A(?:[•·①-⑳]|-(?!\d)|(?:\d{1,3}|[一二三四五六七八九十]{1,3})(?:\.(?!\d{1,3}(?!\d))|[、)）])))");

    QStringList points;
    for (const RegexMatch& found : line.matches(summary))
        points.append(marker.replaceAll(found.groups.front(), {}).trimmed());
    if (points.size() < 2)
        return std::nullopt;
    return points.mid(0, mostPoints);
}

} // namespace tavelin
