/*
 * Changes enter through enqueue, and sendNext takes them from the front of m_queue whenever
 * canSend allows. Each answer calls sendNext again, which keeps the queue moving. A failed write
 * moves to m_retries until its timer puts it back. The callbacks and the public methods share this
 * state without a lock, so they must all run on one thread.
 */
#include "backend/TableWriter.h"

#include "base/Log.h"
#include "model/BackendConfiguration.h"
#include "model/OrvelLocalStore.h"

#include <algorithm>
#include <array>

namespace tavelin {
namespace {

constexpr Logger log{"SyncService"};
// Indexed by the failures so far: the first failure waits 2 s, the second 6 s, and the third gives
// up.
constexpr std::array<Seconds, 2> retryDelays{2s, 6s};

} // namespace

TableWriter::TableWriter(BackendEnvironment environment, SessionRefreshing& sessionRefresher, QString table)
    : m_environment(environment)
    , m_sessionRefresher(sessionRefresher)
    , m_table(std::move(table))
{
}

void TableWriter::upsert(const QString& id, QByteArray row)
{
    enqueue({.rows = id, .method = "POST", .query = {{"on_conflict", "id"}}, .body = std::move(row)});
}

void TableWriter::remove(const QString& id)
{
    enqueue({.rows = id, .method = "DELETE", .query = {{"id", "eq." + id}}});
}

void TableWriter::removeAll()
{
    // The filter matches each row that has an id. Leaving rows unset marks the write as one for
    // the whole table.
    enqueue({.method = "DELETE", .query = {{"id", "not.is.null"}}});
}

void TableWriter::enqueue(Write write)
{
    // An expired session is no reason to drop the write: it waits in the queue for the refresh.
    const std::optional<SupabaseSession> session = m_environment.store.loadSession();
    if (!backendCredentialsPresent(m_environment.build) || !session || !m_environment.store.preferences().syncEnabled)
        return;
    // Kept so that requestFor can drop the write if someone else is signed in when its turn comes.
    write.author = *session;

    if (write.rows) {
        m_retries.erase(write.rows);
    } else {
        // Earlier writes would only be wiped by this removal, so both those waiting for a retry
        // and those still queued go.
        m_retries.clear();
        m_queue.clear();
    }
    m_queue.push_back(std::move(write));
    sendNext();
}

bool TableWriter::canSend() const
{
    // Whatever overtook the removal of all rows would be lost to its retry.
    return !m_request && !m_isAwaitingSession && !m_retries.contains(std::nullopt) && !m_queue.empty();
}

void TableWriter::sendNext()
{
    const std::optional<SupabaseSession> session = m_environment.store.loadSession();
    // Asking canSend first avoids a refresh when nothing could be sent anyway, as with an empty
    // queue or a request under way.
    if (canSend() && session && !session->isUsable(m_environment.scheduler.now()))
        return awaitValidSession();
    sendQueued();
}

void TableWriter::awaitValidSession()
{
    m_isAwaitingSession = true;
    m_sessionRefresher.ensureValidSession(m_lifetime.guard([this](bool isValid) {
        m_isAwaitingSession = false;
        if (!isValid && !m_queue.empty()) {
            log("dropped {} writes to {}: no valid session", m_queue.size(), m_table);
            m_queue.clear();
        }
        // Not sendNext, which would ask for yet another refresh if the stored session still looked
        // unusable.
        sendQueued();
    }));
}

void TableWriter::sendQueued()
{
    // Goes round again only for writes that requestFor turns down; a sent one sets m_request,
    // which makes canSend false.
    while (canSend()) {
        const Write write = std::move(m_queue.front());
        m_queue.pop_front();
        const std::optional<HttpRequest> request = requestFor(write);
        if (!request)
            continue;
        m_request = m_environment.urlSession.send(*request, [this, write](const HttpResult& answer) {
            // The retry is registered before sendNext runs, so that a failed removal of all rows
            // already holds back the queue.
            if (!answer || !answer->isSuccess())
                retryLater(write, answer);
            m_request.reset();
            sendNext();
        });
    }
}

std::optional<HttpRequest> TableWriter::requestFor(const Write& write) const
{
    const OrvelLocalStore& store = m_environment.store;
    if (!isStillSignedIn(store, write.author) || !store.preferences().syncEnabled)
        return std::nullopt;

    // The stored session, since the author's may have been refreshed while the write waited.
    auto request =
        tableRequest(m_environment.build, *store.loadSession(), write.method, m_table, write.query, write.body);
    // Only upserts have a body. For them, merge-duplicates together with on_conflict overwrites a
    // row whose id exists instead of failing.
    if (request)
        request->headers["Prefer"] =
            write.body.isEmpty() ? "return=minimal" : "resolution=merge-duplicates,return=minimal";
    return request;
}

void TableWriter::retryLater(Write write, const HttpResult& failure)
{
    // A later write to the same row, or to all rows, is already queued, and a retry after it would
    // undo it.
    if (std::ranges::any_of(m_queue, [&](const Write& later) { return later.supersedes(write); }))
        return;
    if (write.failures == retryDelays.size()) {
        return log("gave up a write to {}: {}", m_table,
                   failure ? format("status {}", failure->status) : failure.error().description);
    }

    const Seconds delay = retryDelays[write.failures++];
    // The closure copies the write after its count was raised, so the next failure picks the next
    // delay. Other rows are still sent meanwhile.
    m_retries[write.rows] = m_environment.scheduler.after(delay, [this, write] {
        // The write is older than whatever is queued, so it goes to the front. Its entry must be
        // gone before sendNext, or a removal of all rows would block itself.
        m_queue.push_front(write);
        m_retries.erase(write.rows);
        sendNext();
    });
}

} // namespace tavelin
