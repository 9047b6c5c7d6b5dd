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

UsageLedger::UsageLedger(Database& database, DatabaseWorker& writer, const Clock& clock, Allowances allowances)
    : m_database(database)
    , m_writer(writer)
    , m_clock(clock)
    , m_allowances(allowances)
{
}

Checked<void> UsageLedger::check(const Caller& caller, Resource resource)
{
    const double amount = used(caller, resource);
    if (amount < quota(resource))
        return {};
    return std::unexpected(jsonResponse({{"error", "quota_exceeded"},
                                         {"plan", planOf(caller)},
                                         {"action", json::toValue(resource)},
                                         {"used", amount},
                                         {"quota", quota(resource)},
                                         {"reset_at", windowStart(1)}},
                                        402));
}

void UsageLedger::charge(const Caller& caller, Resource resource, double amount)
{
    const Account account = accountOf(caller, resource);
    m_usedWithUnwritten[account] = used(caller, resource) + amount;
    m_unwritten[account] += amount;
    const auto written = m_lifetime.guard([this, account, amount] {
        if (const auto found = m_unwritten.find(account);
            found != m_unwritten.end() && (found->second -= amount) <= 0) {
            m_unwritten.erase(found);
            m_usedWithUnwritten.erase(account);
        }
    });
    m_writer.post(
        [account, amount](DatabaseWorker::Services& services) {
            try {
                services.database.run(
                    "INSERT INTO usage VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE SET used = used + excluded.used",
                    {account.caller, account.windowStart, rawValue(account.resource), amount});
            } catch (const DatabaseError& error) {
                // The work is done by now, and a full disk should not cost the user their words.
                Logger{"Backend"}("usage was not counted: {}", error.what());
            }
        },
        written);
}

Response UsageLedger::status(const Caller& caller)
{
    const auto bucket = [&](Resource resource) {
        return json::Value{{"used", used(caller, resource)}, {"quota", quota(resource)}};
    };
    return jsonResponse({{"plan", planOf(caller)},
                         {"window_start", windowStart()},
                         {"reset_at", windowStart(1)},
                         {"asr", bucket(Resource::asr)},
                         {"ai", bucket(Resource::ai)}});
}

std::string UsageLedger::windowStart(int monthsAhead) const
{
    const QDate today = m_clock.now().localDateTime().toUTC().date();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(monthsAhead);
    return formatIso8601(Date::fromDateTime(first.startOfDay(Qt::UTC))).toStdString();
}

UsageLedger::Account UsageLedger::accountOf(const Caller& caller, Resource resource) const
{
    return {callerOf(caller), QString::fromStdString(windowStart()), resource};
}

double UsageLedger::used(const Caller& caller, Resource resource)
{
    const Account account = accountOf(caller, resource);
    const auto rows = m_database.run("SELECT used FROM usage WHERE caller = ? AND window_start = ? AND resource = ?",
                                     {account.caller, account.windowStart, rawValue(resource)});
    const double inFile = rows.empty() ? 0 : rows[0][0].toDouble();
    const auto unwritten = m_unwritten.find(account);
    if (unwritten == m_unwritten.end())
        return inFile;
    // Counted once, even where the file already holds a charge that is still taken for unwritten here.
    return std::min(inFile + unwritten->second, m_usedWithUnwritten.at(account));
}

double UsageLedger::quota(Resource resource) const
{
    return resource == Resource::asr ? m_allowances.speechSeconds : m_allowances.tokens;
}

} // namespace tavelin::server
