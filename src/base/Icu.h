// Conversions between Qt's and ICU's strings, which are both UTF-16.
#pragma once

#include <QString>
#include <unicode/unistr.h>

namespace tavelin {

/// A read-only alias: the view must outlive the result.
inline icu::UnicodeString icuView(QStringView text)
{
    return {false, text.utf16(), static_cast<int32_t>(text.size())};
}

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QStringView(text.getBuffer(), text.length()).toString();
}

} // namespace tavelin
