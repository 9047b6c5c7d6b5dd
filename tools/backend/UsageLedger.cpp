/*
 * Keeps two sums for each caller, month and resource: what was charged, read from the database
 * together with charges still on their way there, and what open requests hold in memory. A request
 * takes a hold, reserves against the allowance as it goes, and then settles or charges what it
 * really used. Charges are posted to the writer, whose answer drops them from the unwritten ones
 * and lets the caller continue. Every check compares the sum of both with the quota.
 */
#include "tools/backend/UsageLedger.h"

#include "base/Log.h"

namespace tavelin::server {
namespace {

QString callerOf(const Caller& caller)
{
    return caller.userID ? "user:" + *caller.userID : "install:" + caller.installID;
}

const char* planOf(const Caller& caller)
{
    return caller.userID ? "free" : "anonymous";
}

} // namespace

UsageLedger::Hold::Hold(const std::shared_ptr<Holdings>& holdings, Caller caller, Account account)
    : m_holdings(holdings)
    , m_caller(std::move(caller))
    , m_account(std::move(account))
{
    // The count keeps the account's entry in the map for as long as a hold on it is open, even
    // with nothing reserved, which lets `reserve` and `charge` look it up with `at`.
    ++(*holdings)[m_account].count;
}

void UsageLedger::Hold::giveUp()
{
    // Once the ledger is gone, so are its holdings, and there is nothing to give back. A hold that
    // was settled gets here again from its destructor, and the flag keeps it from being subtracted
    // twice.
    const std::shared_ptr<Holdings> holdings = m_holdings.lock();
    if (!m_isOpen || !holdings)
        return;
    m_isOpen = false;
    const auto holding = holdings->find(m_account);
    holding->second.amount -= m_amount;
    if (--holding->second.count == 0)
        holdings->erase(holding);
}

UsageLedger::UsageLedger(Database& database, DatabaseWorker& writer, const Clock& clock, Allowances allowances)
    : m_database(database)
    , m_writer(writer)
    , m_clock(clock)
    , m_allowances(allowances)
{
}

Checked<void> UsageLedger::check(const Caller& caller, Resource resource)
{
    return check(caller, accountOf(caller, resource));
}

std::shared_ptr<UsageLedger::Hold> UsageLedger::hold(const Caller& caller, Resource resource)
{
    return std::shared_ptr<Hold>(new Hold(m_holdings, caller, accountOf(caller, resource)));
}

Checked<void> UsageLedger::reserve(Hold& hold, double amount)
{
    if (!hold.m_isOpen)
        return {};
    const Account& account = hold.m_account;
    const double counted = usedAndHeld(account);
    // Reaching the quota is enough to refuse: with a quota of 100, a counted 100 is refused and 99
    // is not.
    if (counted >= quota(account.resource) && !hold.m_passesAllowance)
        return std::unexpected(quotaExceeded(hold.m_caller, account, counted));
    hold.m_amount += amount;
    m_holdings->at(account).amount += amount;
    // With a quota of 100 and 90 counted, reserving 30 succeeds and marks this hold. Others now
    // see 120 and are refused, while this one may go on reserving.
    hold.m_passesAllowance = hold.m_passesAllowance || counted + amount >= quota(account.resource);
    return {};
}

void UsageLedger::settle(Hold& hold, double used, Task then)
{
    const Account account = hold.m_account;
    // The held amount goes before the charge is added, both within this call, so that the request
    // is not counted twice.
    hold.giveUp();
    write(account, used, std::move(then));
}

void UsageLedger::charge(Hold& hold, double used, Task then)
{
    if (hold.m_isOpen) {
        // What moves from held to charged leaves the sum as it was: of 10 held, charging 4 leaves
        // 6 held and 4 used.
        hold.m_amount -= used;
        m_holdings->at(hold.m_account).amount -= used;
    }
    write(hold.m_account, used, std::move(then));
}

Response UsageLedger::status(const Caller& caller)
{
    const auto bucket = [&](Resource resource) {
        return json::Value{{"used", used(accountOf(caller, resource))}, {"quota", quota(resource)}};
    };
    return jsonResponse({{"plan", planOf(caller)},
                         {"window_start", windowStart()},
                         {"reset_at", windowStart(1)},
                         {"asr", bucket(Resource::asr)},
                         {"ai", bucket(Resource::ai)}});
}

Checked<void> UsageLedger::check(const Caller& caller, const Account& account)
{
    if (const double counted = usedAndHeld(account); counted >= quota(account.resource))
        return std::unexpected(quotaExceeded(caller, account, counted));
    return {};
}

Response UsageLedger::quotaExceeded(const Caller& caller, const Account& account, double counted) const
{
    return jsonResponse({{"error", "quota_exceeded"},
                         {"plan", planOf(caller)},
                         {"action", json::toValue(account.resource)},
                         {"used", counted},
                         {"quota", quota(account.resource)},
                         {"reset_at", windowStart(1)}},
                        402);
}

double UsageLedger::usedAndHeld(const Account& account)
{
    const auto holding = m_holdings->find(account);
    return used(account) + (holding == m_holdings->end() ? 0 : holding->second.amount);
}

void UsageLedger::write(const Account& account, double amount, Task then)
{
    // Nothing to write, and nothing written before it to wait for.
    if (amount <= 0 && !m_unwritten.contains(account)) {
        // With no earlier charge of this account pending, calling at once cannot overtake another
        // `then`.
        if (then)
            then();
        return;
    }
    // Has to come before the tally below grows: `used` reads that tally, and would count this
    // amount a second time.
    m_usedWithUnwritten[account] = used(account) + amount;
    Tally& unwritten = m_unwritten[account];
    unwritten.amount += amount;
    ++unwritten.count;
    auto written = m_lifetime.guard([this, account, amount, then = std::move(then)]() mutable {
        if (const auto found = m_unwritten.find(account); found != m_unwritten.end()) {
            found->second.amount -= amount;
            // The count decides, not the amount. With the last pending charge gone, the file alone
            // tells what was used.
            if (--found->second.count == 0) {
                m_unwritten.erase(found);
                m_usedWithUnwritten.erase(account);
            }
        }
        if (then)
            then();
    });
    m_writer.post(
        [account, amount](DatabaseWorker::Services& services) {
            // A charge of nothing still went through the queue, behind the account's earlier
            // charges, to keep its `then` in order.
            if (amount <= 0)
                return;
            try {
                services.database.run(
                    "INSERT INTO usage VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE SET used = used + excluded.used",
                    {account.caller, account.windowStart, rawValue(account.resource), amount});
            } catch (const DatabaseError& error) {
                // The work is done by now, and a full disk should not cost the user their words.
                Logger{"Backend"}("usage was not counted: {}", error.what());
            }
        },
        std::move(written));
}

std::string UsageLedger::windowStart(int monthsAhead) const
{
    const QDate today = m_clock.now().localDateTime().toUTC().date();
    // Counted from the first of the month, so that no day is missing in a shorter one; one month
    // ahead of December is January of the next year.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(monthsAhead);
    return formatIso8601(Date::fromDateTime(first.startOfDay(Qt::UTC))).toStdString();
}

UsageLedger::Account UsageLedger::accountOf(const Caller& caller, Resource resource) const
{
    // The month is part of the key, so a new month starts from nothing without any reset. A hold
    // keeps the account it was opened with, and is charged to that month even when it ends in the
    // next.
    return {callerOf(caller), QString::fromStdString(windowStart()), resource};
}

double UsageLedger::used(const Account& account)
{
    const auto rows = m_database.run("SELECT used FROM usage WHERE caller = ? AND window_start = ? AND resource = ?",
                                     {account.caller, account.windowStart, rawValue(account.resource)});
    // Say the file holds 100 and a charge of 30 is pending, which makes the noted total 130.
    // Before the write, 100 + 30 gives 130; after it, but before the word of it, the file gives
    // 130 + 30, and the smaller, 130, is taken.
    const double inFile = rows.empty() ? 0 : rows[0][0].toDouble();
    const auto unwritten = m_unwritten.find(account);
    if (unwritten == m_unwritten.end())
        return inFile;
    // Counted once, even where the file already holds a charge that is still taken for unwritten here.
    return std::min(inFile + unwritten->second.amount, m_usedWithUnwritten.at(account));
}

double UsageLedger::quota(Resource resource) const
{
    return resource == Resource::asr ? m_allowances.speechSeconds : m_allowances.tokens;
}

} // namespace tavelin::server
