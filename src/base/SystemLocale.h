// The locale of the desktop, which need not be that of the interface language.
#pragma once

#include <unicode/locid.h>

namespace tavelin {

/// Its ICU name, for `formatDate`.
inline const char* systemLocale()
{
    return icu::Locale::getDefault().getName();
}

} // namespace tavelin
