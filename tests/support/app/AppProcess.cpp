/*
 * Runs a program as a child process and gathers both its output streams into one growing text.
 * Waiting for a text also ends when the process does, and the destructor stops a process that
 * still runs before it prints the output of a failed test.
 */
#include "support/app/AppProcess.h"

#include <csignal>
#include <iostream>

namespace tavelin::test {

AppProcess::AppProcess(const QProcessEnvironment& environment, const QStringList& arguments, const QString& program)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, arguments);
    EXPECT_TRUE(m_process.waitForStarted()) << program << ": " << m_process.errorString();
}

AppProcess::~AppProcess()
{
    if (isRunning()) {
        m_process.terminate();
        m_process.waitForFinished();
    }
    if (testing::Test::HasFailure())
        std::cerr << "Output of " << m_process.program().toStdString() << ":\n" << output().toStdString();
}

QString AppProcess::output()
{
    // Reading empties the process's buffer, so the bytes are kept here. They are decoded as a
    // whole, since a character may be split between two reads.
    m_output += m_process.readAll();
    return QString::fromUtf8(m_output);
}

bool AppProcess::prints(const QString& text)
{
    return waitUntil([&] { return output().contains(text) || !isRunning(); }) && output().contains(text);
}

void AppProcess::sendSignal(int signal) const
{
    // The id is 0 once the process has ended, and kill() with 0 would signal the test's own
    // process group.
    if (id() > 0)
        kill(static_cast<pid_t>(id()), signal);
}

std::optional<int> AppProcess::exitCode()
{
    if (!waitUntil([this] { return !isRunning(); }) || m_process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return m_process.exitCode();
}

} // namespace tavelin::test
