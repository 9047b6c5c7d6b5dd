/*
 * Lays out the panel as a sidebar beside a card, and hangs two sheets on the whole. Keyed parts
 * are rebuilt when the value they follow changes: the layout on the localization revision, the
 * banner on its kind, the page on the selection. The sheets follow optional values in the model,
 * one for an external link and one for a file failure, and closing a sheet empties its value.
 */
#include "panel/ControlPanelRootView.h"

#include "model/L10n.h"
#include "panel/ControlPanelViewModel.h"
#include "panel/ExternalWebLinkPreviewSheet.h"
#include "panel/SidebarView.h"
#include "uikit/AlertText.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

enum class Banner { none, offline, cloudFailure, update };

bool offersUpdate(const UpdateStatusViewState& status)
{
    // Of the update states, only these two raise the banner and let its button act.
    return is<UpdateStatusViewState::Available>(status) || is<UpdateStatusViewState::ReadyToRestart>(status);
}

Banner mostUrgentBanner(const ControlPanelViewModel& model)
{
    // The order of the checks is the ranking: offline with a failed model shows the offline
    // banner, and the failure shows once the network is back.
    if (!model.isNetworkReachable())
        return Banner::offline;
    if (is<OrvelModelStatus::Failed>(model.state().modelStatus))
        return Banner::cloudFailure;
    return offersUpdate(model.updates.updateStatus()) ? Banner::update : Banner::none;
}

View bannerView(ControlPanelViewModel& model, Banner banner)
{
    switch (banner) {
    case Banner::none: break;
    case Banner::offline:
        return OrvelBanner({
            .tone = OrvelBannerTone::warn,
            .message = L10n::text(
                "当前无网络连接。云端语音识别、AI、同步、登录和更新暂不可用。",
                "You are offline. Cloud speech recognition, AI, sync, sign-in, and updates are unavailable."),
            .actionLabel = L10n::text("打开网络设置", "Open Network Settings"),
            .action = [&model] { model.links.openNetworkSettings(); },
        });
    case Banner::cloudFailure:
        // The message is a lambda because the key of the banner is its kind: the cause can change
        // while the kind stays the same.
        return OrvelBanner({
            .tone = OrvelBannerTone::bad,
            .message = [&model] { return model.modelErrorBannerText(); },
            .actionLabel = L10n::text("导出诊断包", "Export Diagnostics"),
            .action = [&model] { model.copyDiagnosticsReport(); },
        });
    case Banner::update:
        // Checks the status again when pressed, since it may have moved on after the banner was
        // built. The variable stands directly in the switch, so a case added below needs braces
        // around this one: C++ forbids a jump past an initialization.
        const auto update = [&updates = model.updates] {
            if (offersUpdate(updates.updateStatus()))
                updates.performUpdateAction();
        };
        return OrvelBanner({
            .tone = OrvelBannerTone::info,
            .message = [&model] { return model.updates.updateBannerText(); },
            .actionLabel = L10n::text("更新", "Update"),
            .action = update,
        });
    }
    // An empty view stands for no banner.
    return {};
}

View contentCard(ControlPanelViewModel& model, const PageFactory& makePage)
{
    constexpr double radius = 12;
    // Keyed apart from the page, so that a banner can come or go without the page being rebuilt
    // and losing what it holds.
    const View banner =
        Keyed([&model] { return mostUrgentBanner(model); }, [&model](Banner kind) { return bannerView(model, kind); });
    // Holds the factory by copy, because the lambda is used after this call has returned.
    const View page = Keyed([&model] { return model.selectedPage(); },
                            [makePage](PanelPage selected) { return makePage(selected).fill(Align::topLeading); });
    return Column{banner, page}
        .clipped(radius)
        .card(surface, inkTint(0.08), radius)
        .padding({.top = 12, .bottom = 12, .trailing = 12});
}

View failureAlert(const FileFailure& failure, Callback<> dismiss)
{
    const View button =
        PillButton({.title = L10n::localizedString("common.ok"), .fullWidth = true, .action = std::move(dismiss)});
    return Column{20, AlertText(failure.title, failure.message), button.focused()}.padding({24, 20, 20, 20}).width(340);
}

/// Shows `build(value)` in a sheet for as long as there is a value. Closing the sheet takes the value away.
template <class T, class Build>
View withSheet(const View& content, Observed<std::optional<T>>& subject, Build build)
{
    // Holds the subject by reference, so the subject must outlive the view. Both subjects used
    // below are members of the model.
    const Callback<> dismiss = [&subject] { subject.set(std::nullopt); };
    const auto buildSheet = [&subject, build, dismiss] {
        // The value can be empty here, namely once the sheet has been dismissed, and must not be
        // dereferenced then.
        return Keyed([&subject] { return subject(); },
                     [=](const std::optional<T>& value) { return value ? build(*value, dismiss) : View(); });
    };
    // The setter ignores its argument: whatever the sheet reports, the value is taken away.
    return content.sheet({[&subject] { return subject().has_value(); }, [dismiss](bool) { dismiss(); }}, buildSheet);
}

} // namespace

View ControlPanelRootView(ControlPanelViewModel& model, const PageFactory& makePage)
{
    // The revision serves only as a key, so the argument is unused. Rebuilding is what brings
    // texts that were looked up at build time into the new language.
    const auto columns = [&model, makePage](qint64) { return Row{SidebarView(model), contentCard(model, makePage)}; };
    const auto linkPreview = [&model](const ExternalWebLink& link, const Callback<>& dismiss) {
        const LinkPreviewActions actions{
            .onOpenInNewWindow = [&model, link] { model.links.openExternalLinkInNewWindow(link); },
            .onCopyLink = [&model, link] { model.links.copyExternalLink(link); },
            .onClose = dismiss,
        };
        return ExternalWebLinkPreviewSheet(link, model.services.webSession, actions);
    };

    // The sheets are outside the part that is rebuilt, so that they stay open through a change of language.
    const View content =
        Keyed([&model] { return model.settings.localizationRevision(); }, columns).fill().background(surfaceMuted);
    // Each sheet follows its own value, so a file failure can be reported while a link preview is
    // set.
    return withSheet(withSheet(content, model.links.externalWebLink, linkPreview), model.dictionary.fileFailure,
                     failureAlert);
}

} // namespace tavelin
