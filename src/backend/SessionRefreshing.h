// For those who need a valid session and nothing else of signing in.
#pragma once

#include "base/Callback.h"

namespace tavelin {

class SessionRefreshing {
public:
    virtual ~SessionRefreshing() = default;

    /// Refreshes an expired session that has a refresh token, then tells whether the stored session is valid.
    /// The completion is queued on the main thread, and may be empty.
    virtual void ensureValidSession(Callback<bool> completion) = 0;
};

} // namespace tavelin
