// What each caller has used of their allowances in this calendar month.
#pragma once

#include "tools/backend/DatabaseWorker.h"

#include <map>
#include <tuple>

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

/// Lives on the listening thread, which reads what was used and leaves the writing to the worker. A charge counts at
/// once, before the worker has written it.
class UsageLedger {
public:
    UsageLedger(Database& database, DatabaseWorker& writer, const Clock& clock, Allowances allowances);

    /// Refuses once the allowance is used up.
    Checked<void> check(const Caller& caller, Resource resource);
    void charge(const Caller& caller, Resource resource, double amount);
    Response status(const Caller& caller);

private:
    struct Account {
        QString caller;
        QString windowStart;
        Resource resource{};

        bool operator<(const Account& other) const
        {
            return std::tie(caller, windowStart, resource) < std::tie(other.caller, other.windowStart, other.resource);
        }
    };

    /// The start of this month, or of a later one, in UTC.
    std::string windowStart(int monthsAhead = 0) const;
    Account accountOf(const Caller& caller, Resource resource) const;
    double used(const Caller& caller, Resource resource);
    double quota(Resource resource) const;

    Database& m_database;
    DatabaseWorker& m_writer;
    const Clock& m_clock;
    Allowances m_allowances;
    /// What the worker has yet to write, as far as the listening thread has heard.
    std::map<Account, double> m_unwritten;
    /// What the accounts with charges still unwritten have used in all. Once the worker has written a charge, and
    /// before the word of it has come, the file holds it as well as `m_unwritten` does.
    std::map<Account, double> m_usedWithUnwritten;
    Lifetime m_lifetime;
};

} // namespace tavelin::server
