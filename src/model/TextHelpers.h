// Small functions on the texts of records.
#pragma once

#include <QString>

#include <optional>

namespace tavelin {

/// "中文", "英文", "日文", "韩文" or "中英混合", by the scripts of both texts; nothing when they hold no letters.
std::optional<QString> detectLanguageLabel(const QString& first, const QString& second);

/// The second text, or the first when that is blank; trimmed.
QString preferredNonBlank(const QString& first, const QString& second);

/// "text · detail", or the text alone when the detail adds nothing.
QString joinDistinctDetail(const QString& text, const std::optional<QString>& detail);

} // namespace tavelin
