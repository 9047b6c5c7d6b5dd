// The applications and web sites in which dictation may, or may not, run.
#pragma once

#include "base/Enum.h"
#include "base/JsonFields.h"
#include "model/FocusedTextContext.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavelin {

struct DictationAccessRule {
    QUuid id = QUuid::createUuid();
    QString bundleID;
    QString displayName;

    bool operator==(const DictationAccessRule&) const = default;

    static constexpr auto jsonFields()
    {
        using T = DictationAccessRule;
        return json::Fields{
            json::field("id", &T::id),
            json::field("bundleID", &T::bundleID),
            json::field("displayName", &T::displayName),
        };
    }
};

enum class DictationAccessDecision { allowed, blockedByList, blockedSecureField };

struct DictationAccessList {
    enum class Mode { blocklist, allowlist };
    friend constexpr auto rawValues(Mode) { return std::array{"blocklist", "allowlist"}; }

    Mode mode = Mode::blocklist;
    std::vector<DictationAccessRule> apps;
    QStringList domains; ///< Each covers its subdomains too.
    bool blockSecureFields = true;

    /// Blocks the password managers and every password field.
    static const DictationAccessList& defaultAccessList();

    /// The domain that a typed site stands for, or nothing when it is not usable as one.
    static std::optional<QString> normalizedDomain(const QString& input);

    /// An allow-list that lists nothing allows everything.
    DictationAccessDecision evaluateAccess(const std::optional<ActiveAppSnapshot>& app,
                                           const std::optional<FocusedTextContext>& context) const;

    bool operator==(const DictationAccessList&) const = default;

    static constexpr auto jsonFields()
    {
        using T = DictationAccessList;
        return json::Fields{
            json::field("mode", &T::mode),
            json::field("apps", &T::apps),
            json::field("domains", &T::domains),
            json::field("blockSecureFields", &T::blockSecureFields),
        };
    }
};

} // namespace tavelin
