/*
 * Builds a snapshot of the active application, storing a blank window title as no title at all.
 */
#include "model/FocusedTextContext.h"

#include "base/Text.h"

#include <utility>

namespace tavelin {

ActiveAppSnapshot ActiveAppSnapshot::init(QString name, std::optional<QString> bundleIdentifier,
                                          const std::optional<QString>& windowTitle)
{
    return {std::move(name), std::move(bundleIdentifier), text::nonBlank(windowTitle)};
}

} // namespace tavelin
