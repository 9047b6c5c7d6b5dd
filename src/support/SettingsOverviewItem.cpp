/*
 * Builds two items in a fixed order: the state of personalization, then the number of profiles
 * with an instruction. The count ignores the switch, so it stays the same while personalization is
 * paused.
 */
#include "support/SettingsOverviewItem.h"

#include "base/Format.h"
#include "base/Text.h"

#include <algorithm>

namespace tavelin {

std::vector<SettingsOverviewItem> makePersonalizationOverviewItems(const std::vector<AppToneProfile>& profiles,
                                                                   bool personalizationEnabled)
{
    // Of three profiles whose instructions are "brief", a single space and nothing, just the first
    // counts, and the item reads "1 个".
    const auto samples =
        std::ranges::count_if(profiles, [](const auto& profile) { return !text::isBlank(profile.instruction); });
    return {{.id = "personalization-state",
             .title = "状态",
             .value = personalizationEnabled ? "已启用" : "已暂停",
             .detail = "本地学习",
             .symbol = "wand.and.stars",
             .tone = personalizationEnabled ? ChipTone::info : ChipTone::neutral},
            {.id = "personalization-samples",
             .title = "样本",
             .value = format("{} 个", samples),
             .detail = "覆盖 App 语气",
             .symbol = "square.stack.3d.up",
             .tone = ChipTone::neutral}};
}

} // namespace tavelin
