// A run in which the installed application reports on its bundle, its backend and its permissions, tries an insertion
// if asked to, and exits. Scripts ask for it through the environment:
//
//     ORVEL_SELF_TEST=1             runs it
//     ORVEL_SELF_TEST_PATH          a file that gets the report too
//     ORVEL_INSERT_TEST_TEXT        a text to insert
//     ORVEL_INSERT_TARGET_BUNDLE    the application to insert it into; the frontmost one otherwise
//     ORVEL_FORMATTER_TEST=1        runs the formatter's self-test instead
#pragma once

#include "base/Callback.h"
#include "model/Enumerations.h"

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

namespace tavelin {

class Scheduler;
struct BuildValues;

struct SelfTestOperations {
    std::function<bool(OrvelPermissionKind)> isGranted;
    std::function<bool(const QString& bundleIdentifier)> activate;
    Callback<const QString&, Callback<bool>> insert;
};

struct SelfTestResult {
    QString report;
    int exitStatus = 0;
};

/// Turns the event loop while it waits for an insertion.
SelfTestResult selfTestReport(const QProcessEnvironment& environment, const BuildValues& build,
                              const SelfTestOperations& operations);

/// Whether the environment asks for either self-test. Standard output then carries its report alone.
bool isSelfTestRequested(const QProcessEnvironment& environment);

/// Prints the report and gives the status to exit with; nothing when no self-test was asked for.
std::optional<int> runSelfTest(const BuildValues& build, Scheduler& scheduler);

} // namespace tavelin
