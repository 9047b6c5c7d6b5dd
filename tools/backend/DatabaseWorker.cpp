/*
 * Lines up requests by lane and caller, and lets one at a time through to the worker thread, which
 * owns the database connection. `answer` files a request, `startNext` finds whose turn it is, and
 * `start` runs the work on the worker and posts the response back to `m_home`. There `finished`
 * returns the turn, the reply goes out and the next request starts. The lanes, the turns and
 * `m_working` have no lock, so `answer` must be called on the home thread.
 */
#include "tools/backend/DatabaseWorker.h"

#include "base/Log.h"

namespace tavelin::server {
namespace {

constexpr Logger log{"Backend"};

} // namespace

DatabaseWorker::Services::Services(const Settings& settings, const QString& connectionName)
    : database(settings.path, connectionName)
    , accounts(database, tables, settings.clock, settings.publishableKey, settings.lifetimes)
{
}

DatabaseWorker::DatabaseWorker(const std::string& name, Executor& home, Settings settings)
    : m_home(home)
    , m_queue(name)
{
    // Posted first, so that work posted later finds the services made, or null when the database
    // could not be opened.
    m_queue.post([this, settings = std::move(settings), connectionName = QString::fromStdString(name)] {
        try {
            m_services = std::make_unique<Services>(settings, connectionName);
        } catch (const DatabaseError& error) {
            log("cannot open the database for the worker: {}", error.what());
        }
    });
}

DatabaseWorker::~DatabaseWorker()
{
    // Set before the reset is posted: a request that the queue still holds returns at once, while
    // work from `post` ahead of the reset still finds its services.
    m_isClosing = true;
    m_queue.post([this] { m_services.reset(); });
}

void DatabaseWorker::answer(const Turn& turn, const Request& request, std::function<Response(Services&)> work,
                            Reply reply)
{
    Lane& lane = m_lanes[turn.lane];
    std::deque<Job>& waiting = lane.waiting[turn.caller];
    // Taken before anything is dropped, since a caller keeps its place in `turns` even when its
    // queue is emptied here. A second place would give it two turns in each round.
    const bool hasTurn = !waiting.empty() || m_working == turn;
    // Clients that send and leave at once would otherwise keep every place taken, and need to hold nothing.
    if (waiting.size() >= mostWaiting)
        dropAbandoned(waiting);
    if (waiting.size() >= mostWaiting)
        return reply(tooMuch());
    if (!hasTurn) {
        // A lane with callers in line is listed already, and the lane under way is listed again by
        // `finished`.
        if (lane.turns.empty() && !(m_working && m_working->lane == turn.lane))
            m_laneTurns.push_back(turn.lane);
        lane.turns.push_back(turn.caller);
    }
    waiting.push_back({request.path, request.hasLeft, std::move(work), std::move(reply)});
    startNext();
}

void DatabaseWorker::dropAbandoned(std::deque<Job>& waiting)
{
    // Stable, so that the requests that stay keep their order of arrival; the range returned holds
    // those whose clients left.
    const auto abandoned = std::ranges::stable_partition(waiting, [](const Job& job) { return !job.hasLeft(); });
    // The replies are moved out and called last, when the queue is whole again.
    std::vector<Reply> replies;
    for (Job& job : abandoned)
        replies.push_back(std::move(job.reply));
    waiting.erase(abandoned.begin(), abandoned.end());
    // Nothing else would close their connections.
    for (const Reply& reply : replies)
        reply(tooMuch());
}

void DatabaseWorker::startNext()
{
    // Goes round again only when a caller turned out to have nothing left; each round takes one
    // caller off, so it ends.
    while (!m_working && !m_laneTurns.empty()) {
        const QString laneName = m_laneTurns.front();
        Lane& lane = m_lanes.at(laneName);
        if (startNextOf(laneName, lane))
            return;
        // Its caller's clients had all left: the lane keeps its turn for its next caller.
        if (lane.turns.empty()) {
            m_laneTurns.pop_front();
            m_lanes.erase(laneName);
        }
    }
}

bool DatabaseWorker::startNextOf(const QString& laneName, Lane& lane)
{
    const QString caller = lane.turns.front();
    lane.turns.pop_front();
    const auto waiting = lane.waiting.find(caller);
    // Nobody would read what they ask, and everyone else would wait for it.
    dropAbandoned(waiting->second);
    const bool starts = !waiting->second.empty();
    if (starts) {
        m_laneTurns.pop_front();
        start({laneName, caller}, std::move(waiting->second.front()));
        waiting->second.pop_front();
    }
    // An entry exists only while something waits, which is what `finished` asks with `contains`.
    // The lane itself must stay while its request is under way, because `finished` looks it up
    // with `at`.
    if (waiting->second.empty())
        lane.waiting.erase(waiting);
    return starts;
}

void DatabaseWorker::start(const Turn& turn, Job job)
{
    m_working = turn;
    auto done = m_lifetime.guard([this, turn, reply = std::move(job.reply)](const Response& response) {
        // The turn is returned before the reply runs, so a reply that calls `answer` can start a
        // request itself; `startNext` then finds `m_working` set and does nothing.
        finished(turn);
        reply(response);
        startNext();
    });
    m_queue.post([this, name = std::move(job.name), work = std::move(job.work), done = std::move(done)]() mutable {
        if (m_isClosing)
            return;
        // Stands when there are no services, and when the work throws a `DatabaseError`.
        Response response = databaseFailure();
        try {
            if (m_services)
                response = work(*m_services);
        } catch (const DatabaseError& error) {
            log("{} failed: {}", name, error.what());
        }
        m_home.post([done = std::move(done), response = std::move(response)]() mutable { done(response); });
    });
}

// Say lane A has callers 1, with two requests, and 2, and lane B has caller 3. The order is then
// A1, B3, A2, A1: after the first, A goes behind B, and 1 behind 2.
void DatabaseWorker::finished(const Turn& turn)
{
    m_working.reset();
    // A caller who has more waiting queues again only now, behind those who came while this one was under way; and
    // so does its lane.
    Lane& lane = m_lanes.at(turn.lane);
    if (lane.waiting.contains(turn.caller))
        lane.turns.push_back(turn.caller);
    if (!lane.turns.empty())
        m_laneTurns.push_back(turn.lane);
    else
        m_lanes.erase(turn.lane);
}

void DatabaseWorker::post(std::function<void(Services&)> work, Task done)
{
    m_queue.post([this, work = std::move(work), done = std::move(done)]() mutable {
        // `done` is posted even when the database never opened and the work was skipped.
        if (m_services)
            work(*m_services);
        m_home.post(std::move(done));
    });
}

} // namespace tavelin::server
