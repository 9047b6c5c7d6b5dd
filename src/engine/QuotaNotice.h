// The ways of telling the user that a quota is used up.
#pragma once

#include "base/Date.h"
#include "model/OrvelServerError.h"

#include <QString>

namespace tavelin {

struct QuotaNotice {
    static constexpr auto speechLabel = "语音转文字";
    static constexpr auto languageModelLabel = "AI 改写";

    QString label;
    Date resetAt;
    /// The user has no account, and would get more by signing in.
    bool isAnonymous = false;

    static QuotaNotice of(const OrvelServerError::QuotaExceeded& refusal);

    /// For the status line and the history.
    QString headline() const;
    /// For the HUD, with the date of the reset.
    QString monthlyMessage() const;
    /// For the selected-text panel: the offer to sign in, or else the date of the reset.
    QString panelText() const;
};

} // namespace tavelin
