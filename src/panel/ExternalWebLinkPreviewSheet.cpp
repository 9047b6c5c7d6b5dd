/*
 * Puts together the preview sheet: a header with the link's texts, its source and three buttons,
 * above the web view that loads the page. The buttons only pass on the caller's actions. The page
 * area tracks loading by itself, through a flag that the web view's answer clears.
 */
#include "panel/ExternalWebLinkPreviewSheet.h"

#include "model/L10n.h"
#include "panel/ExternalWebLinkWebView.h"
#include "support/WebLinks.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

/// A smaller window gets a smaller page area, so that the header's buttons stay within reach.
constexpr QSizeF pageSize(860, 560);

/// The sheet outlives a change of language, so its texts follow one.
Prop<QString> bilingual(const char* chinese, const char* english)
{
    // Captures the two pointers, not the characters, so pass string literals or other text that
    // lives as long as the view. The language is looked up on each call.
    return [=] { return L10n::text(chinese, english); };
}

View titleBlock(const ExternalWebLink& link)
{
    return Column{
        2,
        Align::leading,
        Text(link.title, sheetTitle),
        Text(link.detail, caption, textSecondary).lineLimit(2),
    };
}

View sourceChip(const QString& source)
{
    // Both closures keep their own copy of `source`, since they can run after this function has
    // returned.
    return StatusChip([=]() -> QString { return L10n::text("来自 ", "From ") + source; }, ChipTone::neutral)
        .tooltip([=] { return previewSourceLabel(source); });
}

View buttons(const LinkPreviewActions& actions)
{
    const View copy = PillButton({
        .title = bilingual("复制链接", "Copy Link"),
        .icon = "link",
        .kind = PillButtonKind::quiet,
        .action = actions.onCopyLink,
    });
    const View open = PillButton({
        .title = bilingual("在新窗口打开", "Open in New Window"),
        .icon = "arrow.up.right.square",
        .kind = PillButtonKind::secondary,
        .action = actions.onOpenInNewWindow,
    });
    const View close = PillButton({
        .title = [] { return L10n::localizedString("common.close"); },
        .icon = "xmark",
        .kind = PillButtonKind::quiet,
        .action = actions.onClose,
    });
    // The row keeps its natural size, so a narrow header takes the space from the texts rather
    // than from the buttons.
    return Row{
        12,
        copy.tooltip(bilingual("复制当前网页链接", "Copy the current web page link")),
        open.tooltip(bilingual("在系统浏览器的新窗口打开", "Open in a new system browser window")),
        close.tooltip(bilingual("关闭网页预览", "Close web preview")),
    }
        .fixedSize();
}

View header(const ExternalWebLink& link, const LinkPreviewActions& actions)
{
    const View icon = Symbol(link.symbol, {16, QFont::DemiBold}, accent).frame(32, 32).background(accentSoft, 8);
    return Row{12, icon, titleBlock(link), Spacer(8), sourceChip(link.source()), buttons(actions)}.padding(24, 12);
}

View pageArea(const QUrl& address, URLSession& session)
{
    // Starts true and is only ever set to false. An error clears it as well as a page does, and
    // following a link later does not bring the placeholder back.
    const ViewState<bool> isLoading(true);
    auto* page = new ExternalWebLinkWebView(address, session);
    // The constructor above has already sent the request, so this must be set before control
    // returns to whatever delivers the answer.
    page->onAnswer = [isLoading] { isLoading.set(false); };
    const auto placeholder = [] {
        return Text(bilingual("正在加载网页...", "Loading web page..."), caption, textTertiary);
    };
    // These are upper limits, not fixed sizes. The width limit is the same 860 as that of the
    // whole sheet, so page and header line up.
    return Layers{If(isLoading, placeholder), Embedded(page)}.frame(
        {.maxWidth = pageSize.width(), .maxHeight = pageSize.height()});
}

} // namespace

View ExternalWebLinkPreviewSheet(const ExternalWebLink& link, URLSession& session, const LinkPreviewActions& actions)
{
    return Column{header(link, actions), Hairline(true), pageArea(link.url, session)}
        .frame({.maxWidth = pageSize.width()})
        .background(canvas);
}

} // namespace tavelin
