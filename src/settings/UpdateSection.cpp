#include "settings/UpdateSection.h"

#include "base/Format.h"
#include "base/Scheduler.h"
#include "model/L10n.h"
#include "panel/ControlPanelViewModel.h"
#include "settings/SettingsParts.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"

namespace tavelin {
namespace {

using namespace DesignTokens;
using Status = UpdateStatusViewState;

View detailText(const QString& text)
{
    return Text(text, caption, textTertiary).centered().lineSpacing(3).frame({.maxWidth = 380}).padding({.top = 10});
}

View actionRow(const View& button, const View& link)
{
    return Row{16, button, link}.padding({.top = 16});
}

View releaseNotesLink(UpdateFlow& updates)
{
    return QuietLink(
        {.text = L10n::text("发布说明", "Release Notes"), .action = [&updates] { updates.showUpdateReleaseNotes(); }});
}

View checkButton(UpdateFlow& updates, const QString& title)
{
    return OutlineButton({.title = title, .action = [&updates] { updates.checkForUpdates(); }});
}

View lastCheckedLine(const ControlPanelViewModel& model)
{
    std::optional<Date> checkedAt = model.updates.lastUpdateCheckCompletedAt();
    if (!checkedAt)
        checkedAt = model.settings.preferences().lastAutomaticUpdateCheckAt;
    if (!checkedAt)
        return {};
    return Text(lastCheckedText(*checkedAt, model.services.scheduler.now()), {12}, textTertiary).padding({.top = 6});
}

View restingBlock(ControlPanelViewModel& model, const View& headline)
{
    return Column{
        headline,
        Dynamic([&model] { return lastCheckedLine(model); }),
        checkButton(model.updates, L10n::text("检查更新", "Check for Updates")).padding({.top = 18}),
    };
}

View block(ControlPanelViewModel& model, const Status::Idle&)
{
    return restingBlock(model, Text(L10n::text("尚未检查更新", "Updates not checked yet"), body, textSecondary));
}

View block(ControlPanelViewModel&, const Status::Checking&)
{
    return Row{7, Spinner(), Text(L10n::text("正在检查更新…", "Checking for updates…"), body, textSecondary)};
}

View block(ControlPanelViewModel& model, const Status::UpToDate&)
{
    return restingBlock(model, Row{7, PermissionCheckMark(), Text(L10n::text("已是最新版本", "Up to date"))});
}

View block(ControlPanelViewModel& model, const Status::Available& available)
{
    const Status status = available;
    return Column{
        AboutBadge(format(L10n::text("新版本 {} 可用", "Version {} available"), available.latestVersion),
                   AboutBadgeTone::accent),
        detailText(L10n::text("当前版本 ", "You're on ") + available.currentVersion),
        actionRow(InkButton({.title = status.actionTitle(),
                             .icon = status.actionSymbol(),
                             .action = [&model] { model.updates.performUpdateAction(); }}),
                  releaseNotesLink(model.updates)),
    };
}

View block(ControlPanelViewModel& model, const Status::Downloading& downloading)
{
    const auto progress = [&model] {
        const auto* current = std::get_if<Status::Downloading>(&model.updates.updateStatus());
        return current ? current->progress : 0;
    };
    return Column{
        AboutBadge(L10n::text("正在下载 ", "Downloading ") + downloading.latestVersion, AboutBadgeTone::accent),
        detailText(L10n::text("下载并校验更新包，请稍候。", "Downloading and verifying the update…")),
        ProgressBar(progress, accent, usageTrack, 6).padding({.top = 14}),
    };
}

View block(ControlPanelViewModel& model, const Status::ReadyToRestart& ready)
{
    UpdateFlow& updates = model.updates;
    return Column{
        AboutBadge(ready.latestVersion + L10n::text(" 已就绪", " ready"), AboutBadgeTone::good),
        detailText(L10n::text("更新已就绪，现在重启完成更新？", "Update ready. Restart now to finish?")),
        actionRow(
            InkButton({.title = L10n::text("重启", "Restart"),
                       .icon = "arrow.clockwise",
                       .action = [&updates] { updates.restartToInstallUpdate(); }}),
            QuietLink({.text = L10n::text("稍后", "Later"), .action = [&updates] { updates.dismissStagedUpdate(); }})),
    };
}

View block(ControlPanelViewModel& model, const Status::Failed& failed)
{
    return Column{
        AboutBadge(L10n::text("检查更新失败", "Update check failed"), AboutBadgeTone::bad),
        detailText(L10n::text("暂时无法读取更新信息：", "Could not read update information: ") + failed.reason),
        actionRow(checkButton(model.updates, L10n::localizedString("common.retry")), releaseNotesLink(model.updates)),
    };
}

/// The bar follows the progress by itself, so the block is not built anew for every step.
Status withoutProgress(Status status)
{
    if (auto* downloading = std::get_if<Status::Downloading>(&status))
        downloading->progress = 0;
    return status;
}

} // namespace

QString lastCheckedText(Date checkedAt, Date now)
{
    const auto written = [&](DateStyle day) {
        return formatDate(checkedAt, L10n::formatLocale(), day, DateStyle::brief);
    };
    const QString lead = L10n::text("上次检查 ", "Last checked ");
    switch (checkedAt.localDateTime().daysTo(now.localDateTime())) {
    case 0: return lead + L10n::text("今天 ", "Today, ") + written(DateStyle::none);
    case 1: return lead + L10n::text("昨天 ", "Yesterday, ") + written(DateStyle::none);
    default: return lead + written(DateStyle::brief);
    }
}

View UpdateSection(ControlPanelViewModel& model)
{
    const auto build = [&model](const Status& status) {
        return match(status, [&](const auto& state) { return block(model, state); });
    };
    return Keyed([&model] { return withoutProgress(model.updates.updateStatus()); }, build);
}

} // namespace tavelin
