// The real `tavelin-backend` on a free loopback port, with a data folder of its own.
// A test folder that uses it says `add_dependencies(${target} tavelin-backend)` in its Needs.cmake.
#pragma once

#include "platform/BuildValues.h"

#include <QProcess>
#include <QTemporaryDir>

namespace tavelin::test {

class LocalBackend {
public:
    /// The largest body of an upsert that it takes.
    static constexpr qsizetype largestUpsert = qsizetype{4} << 20;
    /// Rows of nothing but an id, as many as fit in a body of exactly this size, the rest white space: the upsert that
    /// costs the most for its size.
    static QByteArray bareRows(qsizetype size);

    /// Returns once it is listening. The options are those of `tavelin-backend --help`.
    explicit LocalBackend(QStringList options = {});
    /// With no more files open at once than this, and so fewer connections.
    LocalBackend(QStringList options, int fileLimit);
    ~LocalBackend();

    /// Such as "http://127.0.0.1:40123".
    QString address() const { return m_address; }
    QString publishableKey() const { return m_publishableKey; }
    QString dataFolder() const { return m_data.path(); }
    qint64 processID() const { return m_process.processId(); }
    BuildValues buildValues() const;
    /// This process's environment with the four variables that point the application here.
    QProcessEnvironment environment() const;

    void kill();
    /// Starts it again, on the same port and data.
    void restart();

private:
    QStringList m_options;
    QTemporaryDir m_data;
    QProcess m_process;
    QString m_address;
    QString m_publishableKey;
};

} // namespace tavelin::test
