/*
 * Stacks a semibold title over a message in the secondary text colour, both centred, 8 apart.
 */
#include "uikit/AlertText.h"

#include "uikit/Builder.h"

namespace tavelin {

View AlertText(const QString& title, const QString& message)
{
    return Column{
        8,
        Text(title, {15, QFont::DemiBold}).centered(),
        Text(message, DesignTokens::caption, DesignTokens::textSecondary).lineSpacing(3).centered(),
    };
}

} // namespace tavelin
