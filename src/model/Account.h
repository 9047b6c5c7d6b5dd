// What the application knows about the signed-in user: the sign-in session and the profile row.
#pragma once

#include "base/Date.h"
#include "base/JsonFields.h"
#include "model/Enumerations.h"

#include <QString>

#include <optional>

namespace tavelin {

struct SupabaseSession {
    QString accessToken;
    std::optional<QString> refreshToken;
    QString tokenType;
    std::optional<QString> email;
    std::optional<QString> userID;
    std::optional<Date> expiresAt;

    /// Whether a request made now can rely on the access token, without a refresh first.
    bool isUsable(Date now) const;

    bool operator==(const SupabaseSession&) const = default;

    static constexpr auto jsonFields()
    {
        using T = SupabaseSession;
        return json::Fields{
            json::field("accessToken", &T::accessToken), json::field("refreshToken", &T::refreshToken),
            json::field("tokenType", &T::tokenType),     json::field("email", &T::email),
            json::field("userID", &T::userID),           json::field("expiresAt", &T::expiresAt),
        };
    }
};

struct AccountProfile {
    AccountPlan plan = AccountPlan::free;
    QString role;
    std::optional<QString> fullName;

    bool operator==(const AccountProfile&) const = default;

    static constexpr auto jsonFields()
    {
        using T = AccountProfile;
        return json::Fields{
            json::field("plan", &T::plan),
            json::field("role", &T::role),
            json::field("fullName", &T::fullName),
        };
    }
};

} // namespace tavelin
