/*
 * Starts a program, waits for its end and returns what it printed, in three degrees of strictness.
 * outputOf blocks and throws, while runProgram and runTool wait through awaitExit and report a
 * failure to the running test without stopping it, so their callers may receive partial output.
 */
#include "support/common/Programs.h"

#include "base/Format.h"
#include "support/common/Testing.h"

#include <QProcess>

#include <stdexcept>

namespace tavelin::test {

QByteArray outputOf(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // There is no time limit here: a program that hangs holds up the test.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        throw std::runtime_error(format("{} failed", program).toStdString());
    return process.readAllStandardOutput();
}

QByteArray runProgram(const QString& program, const QStringList& arguments, const QByteArray& input, Seconds limit)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Closes once the input is written, so a program that reads to the end of its input can
    // finish.
    process.closeWriteChannel();
    awaitExit(process, limit);
    // UnknownError is what QProcess reports when no error has occurred.
    EXPECT_TRUE(process.error() == QProcess::UnknownError && process.exitCode() == 0)
        << program << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    awaitExit(process);
    return process.readAllStandardOutput();
}

void awaitExit(QProcess& process, Seconds limit)
{
    // A process that failed to start is also NotRunning and passes this check, hence the second
    // one. After a timeout the process still runs, and the callers' QProcess kills it on
    // destruction.
    EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }, limit)) << process.program();
    EXPECT_NE(process.error(), QProcess::FailedToStart) << process.program();
}

} // namespace tavelin::test
