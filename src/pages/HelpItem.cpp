/*
 * Builds the help topics in display order and narrows them by a search text. The list is made anew
 * on each call, so its texts follow the interface language at that moment, and a search sees the
 * same wording as the user.
 */
#include "pages/HelpItem.h"

#include "model/KeyNames.h"
#include "model/L10n.h"
#include "pages/SearchQuery.h"

namespace tavelin {

std::vector<HelpItem> helpItems()
{
    using L10n::text;
    // The ids stay the same in both languages, so code should compare those and not the titles.
    // The first hint passes through withPlatformKeyNames because it names a key.
    return {
        {"quickstart", text("快速开始", "Quick Start"),
         withPlatformKeyNames(
             text("把光标放进任意输入框，轻点 Fn 说话。", "Put your cursor in any text field, tap Fn, and speak."))},
        {"permissions", text("安装与权限", "Setup and Permissions"),
         // A microphone is plugged in, not granted.
         text("确认麦克风已连接，辅助功能和输入监控权限齐全。",
              "Confirm a microphone is connected and accessibility and input monitoring are allowed.")},
        {"troubleshoot", text("排障", "Troubleshooting"),
         text("没有录音 / 没有插入 / 快捷键无响应。", "No recording / no insertion / shortcut not responding.")},
        {"plans", text("套餐与同步", "Plans and Sync"),
         text("本地免费能力、云端 AI、邀请码与团队。", "Local free features, cloud AI, invite codes, and teams.")},
        {"privacy", text("隐私", "Privacy"),
         text("本地数据 · 云端模式 · 删除与导出。", "Local data · cloud mode · deletion and export.")},
        {releaseNotesTopic, text("更新日志", "Release Notes"),
         text("查看最新版本与改动。", "Review the latest version and changes.")},
    };
}

std::vector<HelpItem> filteredHelpItems(const QString& searchText)
{
    const SearchQuery query(searchText);
    // This is a list of our own, so it can be filtered in place. Erasing keeps the remaining
    // topics in their order.
    std::vector<HelpItem> items = helpItems();
    std::erase_if(items, [&](const HelpItem& item) { return !query.isFoundIn(item.title, item.hint); });
    return items;
}

} // namespace tavelin
