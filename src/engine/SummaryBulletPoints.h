// A summary as the list of points that the result panel shows.
#pragma once

#include <QStringList>

#include <optional>

namespace tavelin {

/// The first five lines without their list markers; nothing for a summary of a single line.
std::optional<QStringList> summaryBulletPoints(const QString& summary);

} // namespace tavelin
