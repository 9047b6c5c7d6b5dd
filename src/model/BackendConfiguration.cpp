/*
 * Checks the backend address and key that a build carries, and composes the pricing link. Both
 * checks rest on `holdsPlaceholder`; the stricter one also refuses blank values.
 */
#include "model/BackendConfiguration.h"

#include "base/Text.h"

#include <QUrlQuery>

namespace tavelin {

namespace {

// One placeholder in either value is enough, wherever it stands in the text.
bool holdsPlaceholder(const QString& backendURL, const QString& publishableKey)
{
    return backendURL.contains("YOUR_PROJECT_REF") || publishableKey.contains("YOUR_SUPABASE_ANON_KEY");
}

// Adds nothing for an absent or blank code. A code `A+B` goes in as `A%2BB`, so the plus sign
// survives.
void addCode(QUrlQuery& query, const QString& name, const std::optional<QString>& code)
{
    // QUrlQuery takes "%" and "+" in a value for encoding that is already done.
    if (const std::optional<QString> trimmed = text::nonBlank(code))
        query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(*trimmed)));
}

} // namespace

bool backendCredentialsPresent(const QString& backendURL, const QString& publishableKey)
{
    return !text::isBlank(backendURL) && !text::isBlank(publishableKey)
        && !holdsPlaceholder(backendURL, publishableKey);
}

bool backendCredentialsPresent(const BuildValues& build)
{
    return backendCredentialsPresent(build.backendURL, build.publishableKey);
}

bool isBackendConfigured(const BuildValues& build)
{
    return !holdsPlaceholder(build.backendURL, build.publishableKey);
}

std::optional<QUrl> pricingPageURL(const BuildValues& build, bool pro, const std::optional<QString>& inviteCode,
                                   const std::optional<QString>& promoCode)
{
    QUrl url(build.webURL + "/pricing", QUrl::StrictMode);
    // With an empty `webURL` the text is just `/pricing`, a valid relative URL, so the host has to
    // be tested as well.
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    QUrlQuery query;
    query.addQueryItem("plan", pro ? "pro" : "free");
    addCode(query, "invite", inviteCode);
    addCode(query, "promo", promoCode);
    url.setQuery(query);
    return url;
}

} // namespace tavelin
