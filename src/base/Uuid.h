// The one written form of a UUID: 36 characters, upper case.
#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace tavelin {

inline QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

/// Accepts either case, but no braces.
inline std::optional<QUuid> parseUuid(const QString& text)
{
    const QUuid id = QUuid::fromString(text);
    if (uuidText(id) != text.toUpper())
        return std::nullopt;
    return id;
}

} // namespace tavelin
