// Reads the signed-in user's profile row and caches it in the store.
#pragma once

#include "backend/BackendEnvironment.h"
#include "model/Account.h"
#include "model/OrvelServiceError.h"

#include <expected>

namespace tavelin {

using ProfileResult = std::expected<AccountProfile, OrvelServiceError>;

class ProfileService {
public:
    explicit ProfileService(BackendEnvironment environment);

    /// The completion is queued on the main thread, and may be empty.
    void fetchProfile(Callback<ProfileResult> completion);

private:
    BackendEnvironment m_environment;
    Lifetime m_lifetime;
};

} // namespace tavelin
