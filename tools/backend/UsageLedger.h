// What each caller has used of their allowances in this calendar month.
#pragma once

#include "tools/backend/DatabaseWorker.h"

#include <map>
#include <memory>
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

/// Lives on the listening thread, which reads what was used and leaves the writing to the worker. What a request is to
/// use is held against the allowance while it is served, so that requests served side by side cannot pass it together;
/// only what was used is charged, and it is written before the answer goes out.
class UsageLedger {
    struct Account;
    struct Tally;
    using Holdings = std::map<Account, Tally>;

public:
    /// What one request holds of an allowance. It counts at once and is never written: dropped before it was settled,
    /// as when the request failed or its client left, it is given up, and a restart forgets it.
    class Hold;

    UsageLedger(Database& database, DatabaseWorker& writer, const Clock& clock, Allowances allowances);

    /// Refuses once what was used and what is held reach the allowance.
    Checked<void> check(const Caller& caller, Resource resource);
    /// Holds nothing yet.
    std::shared_ptr<Hold> hold(const Caller& caller, Resource resource);
    /// Holds `amount` more, unless `check` refuses. A hold that has reached the allowance is not refused again: it is
    /// the one request that may pass it, as a long stream that began within it runs to its end.
    Checked<void> reserve(Hold& hold, double amount);
    /// Charges what was used in place of what was held, and calls `then` once the charge is written, so that an answer
    /// given from there is counted after any crash. For one account, the calls of `then` keep their order.
    void settle(Hold& hold, double used, Task then);
    /// Charges part of what is held, as a stream does before it tells the words of an utterance; `then` as above.
    void charge(Hold& hold, double used, Task then);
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
    /// Erased with the last thing counted rather than when it comes back to nothing, which sums of fractions may never
    /// quite do.
    struct Tally {
        double amount = 0;
        int count = 0;
    };

    /// The start of this month, or of a later one, in UTC.
    std::string windowStart(int monthsAhead = 0) const;
    Account accountOf(const Caller& caller, Resource resource) const;
    Checked<void> check(const Caller& caller, const Account& account);
    Response quotaExceeded(const Caller& caller, const Account& account, double counted) const;
    /// What was charged, whether written yet or not.
    double used(const Account& account);
    double usedAndHeld(const Account& account);
    double quota(Resource resource) const;
    void write(const Account& account, double amount, Task then);

    Database& m_database;
    DatabaseWorker& m_writer;
    const Clock& m_clock;
    Allowances m_allowances;
    /// Shared with the holds, which may outlive the ledger on the way out.
    std::shared_ptr<Holdings> m_holdings = std::make_shared<Holdings>();
    /// What the worker has yet to write, as far as the listening thread has heard.
    std::map<Account, Tally> m_unwritten;
    /// What the accounts with charges still unwritten have used in all. Once the worker has written a charge, and
    /// before the word of it has come, the file holds it as well as `m_unwritten` does.
    std::map<Account, double> m_usedWithUnwritten;
    Lifetime m_lifetime;
};

class UsageLedger::Hold {
public:
    ~Hold() { giveUp(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    friend class UsageLedger;

    Hold(const std::shared_ptr<Holdings>& holdings, Caller caller, Account account);
    void giveUp();

    std::weak_ptr<Holdings> m_holdings;
    Caller m_caller;
    Account m_account;
    double m_amount = 0;
    bool m_isOpen = true;
    bool m_passesAllowance = false;
};

} // namespace tavelin::server
