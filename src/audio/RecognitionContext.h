// The hints that help the recogniser with names, and with what the user is writing about.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavelin {

/// Nothing when there is no hint to give.
std::optional<QString> buildRecognitionContext(const QStringList& terms, const std::optional<QString>& focusedText,
                                               const std::optional<QString>& applicationName);

} // namespace tavelin
