/*
 * Makes the links that the panel can preview, with their texts in the language current at that
 * moment. The addresses built from the configured web address pass through one check, so a caller
 * gets either a complete link or nothing.
 */
#include "panel/ExternalWebLink.h"

#include "model/L10n.h"

namespace tavelin {
namespace {

std::optional<ExternalWebLink> ifUsable(ExternalWebLink link)
{
    // An address without a scheme counts as relative in `QUrl`, even when it starts with a host
    // name, so such a base address yields no link.
    if (!link.url.isValid() || link.url.isRelative())
        return std::nullopt;
    return link;
}

} // namespace

std::optional<ExternalWebLink> ExternalWebLink::terms(const BuildValues& build)
{
    return ifUsable({
        .id = "terms",
        .title = L10n::text("服务条款", "Terms of Service"),
        .detail = L10n::text("了解使用 Tavelin 服务时的权利与责任。",
                             "Understand your rights and responsibilities when using Tavelin services."),
        .url = QUrl(build.webURL + "/terms"),
        .symbol = "doc.text",
    });
}

std::optional<ExternalWebLink> ExternalWebLink::privacy(const BuildValues& build)
{
    return ifUsable({
        .id = "privacy",
        .title = L10n::text("隐私政策", "Privacy Policy"),
        .detail = L10n::text("了解语音、文本、历史与云端功能的数据处理方式。",
                             "Understand how voice, text, history, and cloud features handle data."),
        .url = QUrl(build.webURL + "/privacy"),
        .symbol = "lock",
    });
}

std::optional<ExternalWebLink> ExternalWebLink::releaseNotes(const BuildValues& build)
{
    // Shares its texts and id with the link to one particular version, but only the address built
    // here is checked. `releaseNotesLink` takes its address as given.
    return ifUsable(releaseNotesLink(QUrl(build.webURL + "/releases")));
}

ExternalWebLink ExternalWebLink::releaseNotesLink(const QUrl& url)
{
    return {
        .id = "release-notes",
        .title = L10n::text("发布说明", "Release Notes"),
        .detail = L10n::text("查看最新版本改进、修复和已知事项。",
                             "View improvements, fixes, and known notes for the latest version."),
        .url = url,
        .symbol = "sparkles",
    };
}

QString ExternalWebLink::source() const
{
    // A valid URL can lack a host, as a `file:` one may; the chip would then have nothing to show.
    return url.host().isEmpty() ? url.toString(QUrl::FullyEncoded) : url.host();
}

} // namespace tavelin
