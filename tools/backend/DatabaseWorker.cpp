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

void DatabaseWorker::answer(const QString& name, std::function<Response(Services&)> work, Reply reply)
{
    m_queue.post([this, name, work = std::move(work), reply = m_lifetime.guard(std::move(reply))]() mutable {
        if (m_isClosing)
            return;
        Response response = databaseFailure();
        try {
            if (m_services)
                response = work(*m_services);
        } catch (const DatabaseError& error) {
            log("{} failed: {}", name, error.what());
        }
        m_home.post([reply, response = std::move(response)]() mutable { reply(response); });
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
