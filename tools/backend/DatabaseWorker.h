// The thread that does the database work of the requests that write, or that may read much.
#pragma once

#include "base/SerialQueue.h"
#include "tools/backend/Accounts.h"
#include "tools/backend/Tables.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace tavelin::server {

/// Runs one piece of work after the other on a connection of its own, so that the listening thread only ever reads a
/// little (who a caller is, what they have used) and never waits: SQLite lets it read beside a writer. Two workers
/// write one at a time, each transaction taking the lock at its start, so that each request's checks and writes stay
/// together as they did on a single thread.
class DatabaseWorker {
public:
    struct Settings {
        QString path;
        const Clock& clock;
        QString publishableKey;
        TokenLifetimes lifetimes;
    };
    /// What the work is done with. Made, used and destroyed on the worker alone, since a connection belongs to the
    /// thread that opened it.
    struct Services {
        Services(const Settings& settings, const QString& connectionName);

        Database database;
        Tables tables{database};
        Accounts accounts;
    };

    /// Answers come back on `home`. The name is the thread's, and the connection's.
    DatabaseWorker(const std::string& name, Executor& home, Settings settings);
    /// Waits for the work under way, which commits or rolls back whole, and for what was posted; the requests that have
    /// not begun are dropped unanswered.
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    /// The requests of one caller that may wait at once, past the one under way; one more is asked to come again
    /// later. Thirty-two sign-ins hash for about five seconds, a third of what the program waits for a table.
    static constexpr std::size_t mostWaiting = 32;

    /// Whose requests wait together, and among whom they take turns: the lanes take turns, and within each lane its
    /// callers, so that the requests of one lane, such as those that hash a password, keep a request of another
    /// waiting for one of theirs at the most, however many callers they come from.
    struct Turn {
        QString lane;
        QString caller;

        bool operator==(const Turn&) const = default;
    };

    /// A database failure is answered with a 500, as on the listening thread. The requests of one caller are done in
    /// the order in which they came, and callers take turns, so that one who sends many long requests keeps each of
    /// the others waiting for one of them at the most. A request whose client has left before its turn is dropped,
    /// and its reply told so that its connection is closed: its answer is never read.
    void answer(const Turn& turn, const Request& request, std::function<Response(Services&)> work, Reply reply);
    /// Work that reports its failure itself, and that is done even on the way out; `done` then runs on `home`.
    void post(std::function<void(Services&)> work, Task done);

private:
    struct Job {
        QString name;
        std::function<bool()> hasLeft;
        std::function<Response(Services&)> work;
        Reply reply;
    };

    struct Lane {
        std::map<QString, std::deque<Job>> waiting;
        /// The callers who have requests waiting, in the order of their turns; the caller whose request is under way
        /// takes its place again once it is done.
        std::deque<QString> turns;
    };

    static void dropAbandoned(std::deque<Job>& waiting);
    void startNext();
    /// Starts the next request of the lane's caller whose turn it is; false when that caller had none left.
    bool startNextOf(const QString& laneName, Lane& lane);
    void start(const Turn& turn, Job job);
    void finished(const Turn& turn);

    Executor& m_home;
    std::map<QString, Lane> m_lanes;
    /// The lanes whose callers have requests waiting, in the order of their turns, as for callers.
    std::deque<QString> m_laneTurns;
    std::optional<Turn> m_working;
    std::unique_ptr<Services> m_services; ///< Only touched on the worker.
    std::atomic<bool> m_isClosing = false;
    Lifetime m_lifetime;
    SerialQueue m_queue;
};

} // namespace tavelin::server
