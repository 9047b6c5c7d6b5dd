// Carries the changes of one table to the backend, in order and one request at a time, so that a burst leaves the
// other connections to dictation. A failed write is tried twice more, unless a later write has made it pointless. While
// the session has run out, the writes wait for it to be refreshed, and keep their order meanwhile.
#pragma once

#include "backend/BackendEnvironment.h"
#include "backend/HostedRequest.h"
#include "backend/SessionRefreshing.h"
#include "model/Account.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <map>
#include <optional>

namespace tavelin {

/// Writes are dropped while sync is off, when no valid session can be had, and once the user who made them is no
/// longer the one signed in.
class TableWriter {
public:
    TableWriter(BackendEnvironment environment, SessionRefreshing& sessionRefresher, QString table);

    /// The JSON object holds the whole row.
    void upsert(const QString& id, QByteArray row);
    void remove(const QString& id);
    void removeAll();

private:
    /// The id of one row; none stands for all of them.
    using Rows = std::optional<QString>;

    struct Write {
        Rows rows;
        QByteArray method;
        Query query;
        QByteArray body;
        SupabaseSession author;
        std::size_t failures = 0;

        bool supersedes(const Write& earlier) const { return !rows || rows == earlier.rows; }
    };

    void enqueue(Write write);
    bool canSend() const;
    /// Refreshes the session first when it has run out.
    void sendNext();
    void awaitValidSession();
    void sendQueued();
    std::optional<HttpRequest> requestFor(const Write& write) const;
    void retryLater(Write write, const HttpResult& failure);

    BackendEnvironment m_environment;
    SessionRefreshing& m_sessionRefresher;
    QString m_table;
    std::deque<Write> m_queue;
    std::map<Rows, Cancellable> m_retries;
    std::optional<Cancellable> m_request;
    bool m_isAwaitingSession = false;
    Lifetime m_lifetime;
};

} // namespace tavelin
