// The home page's invitation to share the application with a friend.
#pragma once

#include "model/UserPreferences.h"
#include "platform/BuildValues.h"

#include <QString>

namespace tavelin {

struct HomeReferralInvite {
    QString title;
    QString detail;
    QString primaryActionTitle;
    QString secondaryActionTitle;
    bool hasInviteCode = false;
    QString shareText;

    bool operator==(const HomeReferralInvite&) const = default;
};

HomeReferralInvite makeHomeReferralInvite(const UserPreferences& preferences, const BuildValues& build);

} // namespace tavelin
