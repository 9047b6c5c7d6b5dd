// Runs another program to its end.
#pragma once

#include "base/Date.h"

#include <QByteArray>
#include <QStringList>

class QProcess;

namespace tavelin::test {

/// Its standard output. Throws when it fails. The event loop does not turn meanwhile.
QByteArray outputOf(const QString& program, const QStringList& arguments, const QString& folder = {});

/// The same with the event loop turning, for a program that needs this one to answer. The test fails if it does.
QByteArray runProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                      Seconds limit = 120s);

/// The same for a tool whose exit code may be its answer, as pgrep's is: the test fails only if it does not start or
/// does not end.
QByteArray runTool(const QString& program, const QStringList& arguments);

/// Turns the event loop until the started process has ended. The test fails if it did not start or does not end.
void awaitExit(QProcess& process, Seconds limit = 30s);

} // namespace tavelin::test
