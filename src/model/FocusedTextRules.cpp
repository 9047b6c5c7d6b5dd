/*
 * Decides whether the text of a focused element may be read, and derives facts from roles and
 * addresses. The gate tests the application, then the site, then the labels, and refuses at the
 * first match. Identifiers, domains and words are matched against lower-cased input, so new ones
 * must be added in lower case.
 */
#include "model/FocusedTextRules.h"

#include "base/Text.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace tavelin {

namespace {

// A Linux application goes by its desktop file's id or, without one, by its window class; both are listed.
constexpr PasswordManager knownPasswordManagers[] = {
    {"com.apple.keychainaccess", "钥匙串访问"},
    {"com.1password.1password", "1Password"},
    {"com.agilebits.onepassword7", "1Password 7"},
    {"com.bitwarden.desktop", "Bitwarden"},
    {"com.lastpass.lastpass", "LastPass"},
    {"com.dashlane.dashlane", "Dashlane"},
    {"com.keepersecurity.keeperpasswordmanager", "Keeper"},
    {"org.keepassxc.keepassxc", "KeePassXC"},
    {"keepassxc", "KeePassXC"},
    {"bitwarden", "Bitwarden"},
    {"1password", "1Password"},
    {"com.onepassword.onepassword", "1Password"},
    {"org.gnome.seahorse.application", "Seahorse"},
    {"seahorse", "Seahorse"},
    {"org.kde.kwalletmanager", "KWallet"},
    {"org.kde.kwalletmanager5", "KWallet"},
    {"kwalletmanager5", "KWallet"},
};

constexpr const char* sensitiveDomains[] = {
    "1password.com",      "bitwarden.com",       "lastpass.com",      "dashlane.com",
    "keepersecurity.com", "accounts.google.com", "appleid.apple.com", "login.microsoftonline.com",
    "paypal.com",         "stripe.com",
};

// Found anywhere within a label, so a short word added here also blocks longer words that contain
// it.
constexpr const char* sensitiveWords[] = {
    "password",      "passcode", "security code", "verification code",
    "one-time code", "2fa",      "mfa",           "totp",
    "token",         "secret",   "密码",          "验证码",
    "安全码",        "动态口令", "令牌",          "密钥",
};

// Matched as parts of a lower-cased role, so "AXTextField" counts as a text field.
constexpr const char* editableRoleWords[] = {"textfield", "textarea", "textview", "combobox"};
constexpr const char* readOnlyRoleWords[] = {"statictext", "webarea", "group", "image"};

bool mentionsAny(const std::optional<QString>& text, std::span<const char* const> lowerCaseWords)
{
    const QString lowered = text.value_or("").toLower();
    return std::ranges::any_of(lowerCaseWords, [&](const char* word) { return lowered.contains(QString(word)); });
}

bool isPasswordManager(const QString& bundleIdentifier)
{
    // Identifiers must match in full, so each variant needs its own entry in the table.
    const QString lowered = bundleIdentifier.toLower();
    return std::ranges::any_of(knownPasswordManagers,
                               [&](const PasswordManager& manager) { return lowered == manager.bundleIdentifier; });
}

} // namespace

std::span<const PasswordManager> passwordManagers()
{
    return knownPasswordManagers;
}

std::optional<bool> inferElementEditable(const std::optional<QString>& role, std::optional<bool> knownEditable)
{
    // Tests whether a flag exists, not its value, so a known false is returned too.
    if (knownEditable)
        return knownEditable;
    // Editable words are tried first and win when a role contains words from both lists.
    if (mentionsAny(role, editableRoleWords))
        return true;
    if (mentionsAny(role, readOnlyRoleWords))
        return false;
    return std::nullopt;
}

std::optional<QString> documentDomain(const std::optional<QString>& address)
{
    return text::nonBlank(withoutWebPrefix(QUrl(address.value_or("")).host().toLower()));
}

std::optional<QString> normalizedHost(const std::optional<QString>& address)
{
    QString lowered = address.value_or("").trimmed().toLower();
    if (const QString host = QUrl(lowered).host(); !host.isEmpty())
        return host;
    // Reached when QUrl finds no host, as in "paypal.com/signin", where the piece before the first
    // slash is taken.
    const QStringList pieces = lowered.remove("https://").remove("http://").split(u'/', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? std::nullopt : std::optional(pieces.first());
}

QString withoutWebPrefix(const QString& host)
{
    const QString prefix = "www.";
    return host.startsWith(prefix) ? host.sliced(prefix.size()) : host;
}

bool isWithinDomain(const QString& host, const QString& domain)
{
    return host == domain || host.endsWith(u'.' + domain);
}

bool isSensitiveDomain(const std::optional<QString>& address)
{
    const std::optional<QString> host = normalizedHost(address);
    return host
        && std::ranges::any_of(sensitiveDomains, [&](const char* domain) { return isWithinDomain(*host, domain); });
}

bool mayCaptureFocusedText(const std::optional<QString>& bundleIdentifier, const std::optional<QString>& windowTitle,
                           const FocusedTextContext& context)
{
    // A missing identifier does not refuse by itself; the site and the labels are still checked.
    if (bundleIdentifier && isPasswordManager(*bundleIdentifier))
        return false;
    // Either value may be absent, and an absent one does not count as sensitive.
    if (isSensitiveDomain(context.documentDomain) || isSensitiveDomain(context.documentURL))
        return false;
    const auto labels = {windowTitle, context.elementRole, context.elementTitle, context.documentTitle};
    return std::ranges::none_of(labels,
                                [](const std::optional<QString>& label) { return mentionsAny(label, sensitiveWords); });
}

} // namespace tavelin
