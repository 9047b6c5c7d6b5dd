// The account's quota, for the views that show it.
#pragma once

#include "backend/BackendEnvironment.h"
#include "backend/SessionRefreshing.h"
#include "base/Observed.h"
#include "model/OrvelServerError.h"
#include "model/QuotaStatus.h"

#include <optional>

namespace tavelin {

class QuotaService {
public:
    QuotaService(BackendEnvironment environment, SessionRefreshing& sessionRefresher);

    /// A failed fetch sets only `lastError`, so the earlier status stays on show.
    Observed<std::optional<QuotaStatus>> status;
    Observed<std::optional<Date>> lastFetchedAt;
    Observed<std::optional<OrvelServerError>> lastError;

    /// Returns at once. A signed-out user has a quota too.
    void refresh();
    /// Forgets the last account's quota, and any answer about it that is still on its way, then fetches anew.
    void accountDidChange();

private:
    void fetch();

    BackendEnvironment m_environment;
    SessionRefreshing& m_sessionRefresher;
    Cancellable m_request; // A newer fetch cancels it, so that answers cannot overtake each other.
    Lifetime m_currentAccount;
};

} // namespace tavelin
