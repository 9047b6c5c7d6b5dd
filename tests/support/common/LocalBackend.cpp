/*
 * Runs tavelin-backend as a child process and hands its address and key to the programs under
 * test, either as environment variables or as BuildValues. Both constructors end in restart, which
 * ends a running process, starts a new one with the same options and data folder, and waits for it
 * to announce its address. Address and key are thus known once construction returns.
 */
#include "support/common/LocalBackend.h"

#include "base/Files.h"
#include "base/Regex.h"
#include "support/common/Testing.h"

#include <sys/resource.h>

namespace tavelin::test {

LocalBackend::LocalBackend(QStringList options)
    : m_options(std::move(options))
{
    restart();
}

// The modifier runs in the child just before the program is executed, so the test process keeps
// its own limit. It stays set on m_process and therefore holds after a restart too.
LocalBackend::LocalBackend(QStringList options, int fileLimit)
    : m_options(std::move(options))
{
    // Both limits, since the backend raises its own to the hard one.
    m_process.setChildProcessModifier([fileLimit] {
        const rlimit files{static_cast<rlim_t>(fileLimit), static_cast<rlim_t>(fileLimit)};
        setrlimit(RLIMIT_NOFILE, &files);
    });
    restart();
}

// Ends the process before the members go, so that it no longer writes when m_data removes its
// folder.
LocalBackend::~LocalBackend()
{
    kill();
}

QByteArray LocalBackend::bareRows(qsizetype size)
{
    QByteArray rows = "[";
    for (;;) {
        const QByteArray row = R"({"id":")" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + R"("})";
        // Each row takes 45 bytes, and the two ones count a comma and the closing bracket. For
        // size 100, two rows give 92 bytes, a third would not fit, and the bracket and 7 spaces
        // fill it up. A size below 2 still yields "[]".
        if (rows.size() + 1 + row.size() + 1 > size)
            break;
        rows += (rows.size() > 1 ? "," : "") + row;
    }
    rows += ']';
    return rows.leftJustified(size, ' ');
}

BuildValues LocalBackend::buildValues() const
{
    BuildValues values = BuildValues::load(programPath("tavelin"));
    values.backendURL = values.apiURL = values.webURL = m_address;
    values.publishableKey = m_publishableKey;
    return values;
}

QProcessEnvironment LocalBackend::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"ORVEL_BACKEND_URL", "ORVEL_API_URL", "ORVEL_WEB_URL"})
        environment.insert(name, m_address);
    environment.insert("ORVEL_PUBLISHABLE_KEY", m_publishableKey);
    return environment;
}

// Does nothing when no process runs, as in the first restart.
void LocalBackend::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

void LocalBackend::restart()
{
    kill();
    // Before the first start there is no address, so this is 0 and the system picks a free port.
    // Later it is the port of the previous run, which keeps addresses already handed out valid.
    const QString port = QString::number(QUrl(m_address).port(0));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(programPath("tavelin-backend"), QStringList{"--port", port, "--data", m_data.path()} + m_options);

    // Output may arrive in pieces, so it is gathered until the pattern fits. The line break in the
    // pattern keeps a half-received address from being taken for the whole.
    const Regex announcement(R"(listening on (\S+)\n)");
    QString output;
    while (!announcement.isFoundIn(output)) {
        if (!m_process.waitForReadyRead(60'000))
            throw std::runtime_error("tavelin-backend did not start: " + m_process.errorString().toStdString());
        output += QString::fromUtf8(m_process.readAllStandardOutput());
    }
    m_address = announcement.firstMatch(output)->groups[1];
    m_publishableKey = QString::fromUtf8(readFile(m_data.filePath("publishable-key")).value());
}

} // namespace tavelin::test
