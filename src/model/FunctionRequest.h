// The address and headers of a call to one of the backend's functions.
#pragma once

#include "base/Date.h"
#include "platform/BuildValues.h"
#include "platform/URLSession.h"

#include <QString>

#include <optional>

namespace tavelin {

class OrvelLocalStore;

/// A POST to "/functions/v1/<name>" of the API host with a time-out of 20 s. It carries the publishable key, the
/// installation id and, when the stored session is usable, its token; the body and its type are the caller's.
/// Nothing when the backend is not configured or the address cannot be formed.
std::optional<HttpRequest> makeFunctionRequest(const QString& name, const BuildValues& build, OrvelLocalStore& store,
                                               Date now);

} // namespace tavelin
