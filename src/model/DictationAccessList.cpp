/*
 * Decides whether dictation may run, given the active application and the focused field. Password
 * fields are judged first, then an empty list lets everything through, and only then does a match
 * on application or host count, read according to the mode. Typed sites are reduced to bare
 * domains by `normalizedDomain`.
 */
#include "model/DictationAccessList.h"

#include "base/Text.h"
#include "model/FocusedTextRules.h"

#include <algorithm>

namespace tavelin {

namespace {

// Empty pieces are skipped, so `/a.b` gives `a.b`. Text made only of separators has no piece and
// comes back unchanged.
QString firstPiece(const QString& text, QChar separator)
{
    return text.split(separator, Qt::SkipEmptyParts).value(0, text);
}

bool isSecureField(const FocusedTextContext& context)
{
    return context.elementRole && text::equalsIgnoringCase(*context.elementRole, u"AXSecureTextField");
}

bool listsApp(const std::vector<DictationAccessRule>& rules, const std::optional<QString>& bundleIdentifier)
{
    return bundleIdentifier && std::ranges::any_of(rules, [&](const DictationAccessRule& rule) {
               return rule.bundleID.toLower() == bundleIdentifier->toLower();
           });
}

bool listsHost(const QStringList& domains, const std::optional<QString>& host)
{
    return host && std::ranges::any_of(domains, [&](const QString& domain) {
               return isWithinDomain(host->toLower(), domain.toLower());
           });
}

} // namespace

const DictationAccessList& DictationAccessList::defaultAccessList()
{
    // Built on the first call and shared after that. The rule ids are random, so they differ from
    // one run to the next.
    static const DictationAccessList shared = [] {
        DictationAccessList list;
        for (const PasswordManager& manager : passwordManagers())
            list.apps.push_back({.bundleID = manager.bundleIdentifier, .displayName = manager.displayName});
        return list;
    }();
    return shared;
}

std::optional<QString> DictationAccessList::normalizedDomain(const QString& input)
{
    const QString schemeEnd = "://";
    QString site = input.trimmed().toLower();
    if (const qsizetype found = site.indexOf(schemeEnd); found >= 0)
        site = site.sliced(found + schemeEnd.size());
    site = withoutWebPrefix(firstPiece(firstPiece(site, u'/'), u':'));
    // A single word such as `localhost` has no dot and is refused.
    if (!site.contains(u'.') || site.contains(u' '))
        return std::nullopt;
    return site;
}

DictationAccessDecision DictationAccessList::evaluateAccess(const std::optional<ActiveAppSnapshot>& app,
                                                            const std::optional<FocusedTextContext>& context) const
{
    // Comes before the list, so even an allowed application is blocked in its password fields.
    if (blockSecureFields && context && isSecureField(*context))
        return DictationAccessDecision::blockedSecureField;
    // Without this, an empty allow-list would block everything.
    if (apps.empty() && domains.empty())
        return DictationAccessDecision::allowed;
    const bool listed =
        (app && listsApp(apps, app->bundleIdentifier)) || (context && listsHost(domains, context->documentDomain));
    const bool allowed = mode == Mode::allowlist ? listed : !listed;
    return allowed ? DictationAccessDecision::allowed : DictationAccessDecision::blockedByList;
}

} // namespace tavelin
