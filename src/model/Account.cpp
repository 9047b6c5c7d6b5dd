/*
 * Judges a session by its token and remaining lifetime: 61 s left passes, exactly 60 s does not.
 */
#include "model/Account.h"

namespace tavelin {

bool SupabaseSession::isUsable(Date now) const
{
    constexpr Seconds marginForRequest = 60s;
    return !accessToken.isEmpty() && (!expiresAt || *expiresAt - now > marginForRequest);
}

} // namespace tavelin
