// One run of the real program. A test folder that uses it says `add_dependencies(${target} tavelin)` in its
// Needs.cmake.
#pragma once

#include "platform/ProcessID.h"
#include "support/common/Testing.h"

#include <QProcess>

#include <optional>

namespace tavelin::test {

class AppProcess {
public:
    explicit AppProcess(const QProcessEnvironment& environment, const QStringList& arguments = {},
                        const QString& program = programPath("tavelin"));
    /// Asks it to quit, and prints its output when the test has failed.
    ~AppProcess();

    ProcessID id() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    /// All that it has printed so far, on either stream.
    QString output();
    [[nodiscard]] bool prints(const QString& text);

    void sendSignal(int signal) const;
    /// Waits for its end. Nothing when it crashes, is killed or keeps running.
    std::optional<int> exitCode();

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace tavelin::test
