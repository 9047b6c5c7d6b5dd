// What may be concluded about the focused element, and whether its text is too private to be read at all.
#pragma once

#include "model/FocusedTextContext.h"

#include <QString>

#include <optional>
#include <span>

namespace tavelin {

struct PasswordManager {
    const char* bundleIdentifier; ///< In lower case.
    const char* displayName;
};

/// Their text is never read, and the default access list blocks them.
std::span<const PasswordManager> passwordManagers();

/// The element's own flag when it has one, else what its role suggests.
std::optional<bool> inferElementEditable(const std::optional<QString>& role, std::optional<bool> knownEditable);

/// The host of a full address, in lower case and without a leading "www.".
std::optional<QString> documentDomain(const std::optional<QString>& address);
/// The host of an address or of a bare host with a path, in lower case.
std::optional<QString> normalizedHost(const std::optional<QString>& address);
/// Removes one leading "www.".
QString withoutWebPrefix(const QString& host);
/// Whether the host is the domain itself or one of its subdomains.
bool isWithinDomain(const QString& host, const QString& domain);
/// The sites of password managers, identity providers and payment services.
bool isSensitiveDomain(const std::optional<QString>& address);

/// The privacy gate. It judges by the application, the site and the titles, never by the text itself.
bool mayCaptureFocusedText(const std::optional<QString>& bundleIdentifier, const std::optional<QString>& windowTitle,
                           const FocusedTextContext& context);

} // namespace tavelin
