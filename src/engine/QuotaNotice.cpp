/*
 * Turns a server's quota refusal into a label, a reset date and an account flag, from which three
 * differently worded messages are built.
 */
#include "engine/QuotaNotice.h"

#include "base/Format.h"
#include "model/L10n.h"

namespace tavelin {
namespace {

QString resetDay(Date date)
{
    return formatDate(date, L10n::formatLocale(), DateStyle::medium, DateStyle::none);
}

} // namespace

QuotaNotice QuotaNotice::of(const OrvelServerError::QuotaExceeded& refusal)
{
    // Each action other than "asr" gets the language model label, so a new kind of speech action
    // would need a case here.
    return {.label = refusal.action == "asr" ? speechLabel : languageModelLabel,
            .resetAt = refusal.resetAt,
            .isAnonymous = refusal.plan == "anonymous"};
}

QString QuotaNotice::headline() const
{
    return label + "额度已用完";
}

QString QuotaNotice::monthlyMessage() const
{
    return format("本月{}额度已用尽，{} 重置", label, resetDay(resetAt));
}

QString QuotaNotice::panelText() const
{
    if (isAnonymous)
        return headline() + " · 登录解锁 10× 额度";
    return format("本月{}额度已用尽 · {} 重置", label, resetDay(resetAt));
}

} // namespace tavelin
