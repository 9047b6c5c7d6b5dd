#include "settings/SettingsOverviewGrid.h"

#include "uikit/Builder.h"
#include "uikit/Indicators.h"

namespace tavelin {

View SettingsOverviewGrid(const std::vector<SettingsOverviewItem>& items)
{
    using namespace DesignTokens;
    const auto entry = [&](const SettingsOverviewItem& item) {
        const Row line{
            12,        Symbol(item.symbol, {13}, textSecondary).width(18),    Text(item.title),
            Spacer(8), Text(item.value, caption, textSecondary).lineLimit(1),
        };
        return Column{line.padding(0, 10), &item == &items.back() ? View() : Hairline()};
    };
    return Column{Each(items, entry)};
}

} // namespace tavelin
