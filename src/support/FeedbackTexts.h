// The feedback that a user pastes into the web site's form. It is Chinese in both interface languages.
#pragma once

#include "base/Date.h"
#include "model/DictationHistoryItem.h"

#include <QString>

#include <optional>

namespace tavelin {

/// The whole package: the user's words, the record when one is attached, and the diagnostics report.
QString productFeedbackText(const std::optional<DictationHistoryItem>& record, const std::optional<QString>& userText,
                            const QString& diagnostics, Date now);

/// One record, without the path of its recording.
QString transcriptionFeedbackText(const DictationHistoryItem& record, const std::optional<QString>& userText, Date now);

/// The status message once the package is on the clipboard, in the interface language.
QString feedbackPackageCopiedText(bool recordAttached);

} // namespace tavelin
