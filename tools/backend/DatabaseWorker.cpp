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
    m_isClosing = true;
    m_queue.post([this] { m_services.reset(); });
}

void DatabaseWorker::answer(const QString& caller, const Request& request, std::function<Response(Services&)> work,
                            Reply reply)
{
    std::deque<Job>& waiting = m_waiting[caller];
    const bool hasTurn = !waiting.empty() || m_working == caller;
    // Clients that send and leave at once would otherwise keep every place taken, and need to hold nothing.
    if (waiting.size() >= mostWaiting)
        dropAbandoned(waiting);
    if (waiting.size() >= mostWaiting)
        return reply(tooMuch());
    if (!hasTurn)
        m_turns.push_back(caller);
    waiting.push_back({request.path, request.hasLeft, std::move(work), std::move(reply)});
    startNext();
}

void DatabaseWorker::dropAbandoned(std::deque<Job>& waiting)
{
    std::erase_if(waiting, [](const Job& job) { return job.hasLeft(); });
}

void DatabaseWorker::startNext()
{
    while (!m_working && !m_turns.empty()) {
        const QString caller = m_turns.front();
        m_turns.pop_front();
        const auto waiting = m_waiting.find(caller);
        // Nobody would read what they ask, and everyone else would wait for it.
        dropAbandoned(waiting->second);
        if (!waiting->second.empty()) {
            start(caller, std::move(waiting->second.front()));
            waiting->second.pop_front();
        }
        if (waiting->second.empty())
            m_waiting.erase(waiting);
    }
}

void DatabaseWorker::start(const QString& caller, Job job)
{
    m_working = caller;
    // A caller who has more waiting queues again only now, behind those who came while this one was under way.
    auto done = m_lifetime.guard([this, caller, reply = std::move(job.reply)](const Response& response) {
        m_working.reset();
        if (m_waiting.contains(caller))
            m_turns.push_back(caller);
        reply(response);
        startNext();
    });
    m_queue.post([this, name = std::move(job.name), work = std::move(job.work), done = std::move(done)]() mutable {
        if (m_isClosing)
            return;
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

void DatabaseWorker::post(std::function<void(Services&)> work, Task done)
{
    m_queue.post([this, work = std::move(work), done = std::move(done)]() mutable {
        if (m_services)
            work(*m_services);
        m_home.post(std::move(done));
    });
}

} // namespace tavelin::server
