// What each caller has used of their allowances in this calendar month.
#pragma once

#include "tools/backend/Accounts.h"

namespace tavelin::server {

/// Seconds of speech, and language-model tokens.
enum class Resource { asr, ai };
constexpr auto rawValues(Resource)
{
    return std::array{"asr", "ai"};
}

struct Allowances {
    double speechSeconds = 0;
    double tokens = 0;
};

class UsageLedger {
public:
    UsageLedger(Database& database, const Clock& clock, Allowances allowances);

    /// Refuses once the allowance is used up.
    Checked<void> check(const Caller& caller, Resource resource);
    void charge(const Caller& caller, Resource resource, double amount);
    Response status(const Caller& caller);

private:
    /// The start of this month, or of a later one, in UTC.
    std::string windowStart(int monthsAhead = 0) const;
    double used(const Caller& caller, Resource resource);
    double quota(Resource resource) const;

    Database& m_database;
    const Clock& m_clock;
    Allowances m_allowances;
};

} // namespace tavelin::server
