// The backend's language-model functions, as the engine sees them.
#pragma once

#include "base/Callback.h"
#include "model/LLMRequest.h"
#include "model/LLMResponse.h"
#include "model/OrvelServerError.h"
#include "model/OrvelServiceError.h"

#include <expected>
#include <variant>

namespace tavelin {

/// A refusal that the backend explained, or anything else that went wrong on the way.
struct LLMError {
    struct CloudProcessingOff {};

    std::variant<OrvelServiceError, OrvelServerError, CloudProcessingOff> cause;

    /// For the user; never empty.
    QString description() const;

    /// Null unless the failure is of that kind.
    const OrvelServerError* serverError() const { return std::get_if<OrvelServerError>(&cause); }
    const OrvelServerError::QuotaExceeded* quotaExceeded() const
    {
        return std::get_if<OrvelServerError::QuotaExceeded>(serverError());
    }
};

using LLMResult = std::expected<LLMResponse, LLMError>;

class LLMClient {
public:
    virtual ~LLMClient() = default;

    /// The completion is queued on the main thread exactly once, unless the client is destroyed first.
    virtual void sendLLMRequest(const LLMRequest& request, Callback<LLMResult> completion) = 0;
};

} // namespace tavelin
