/*
 * Checks the build, the permissions and, on request, a text insertion, and prints the outcome as
 * key=value lines with a verdict at the end. runSelfTest reads the environment and picks the test;
 * testThisDesktop sets up the real desktop and passes it on as three operations; selfTestReport
 * runs the checks through those operations alone, so other implementations can stand in for the
 * desktop. The steps share one Findings, which summarize turns into the report. Their order
 * matters, because the first failure recorded decides the exit status.
 */
#include "app/SelfTest.h"

#include "base/Enum.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "desktop/DesktopServices.h"
#include "model/BackendConfiguration.h"
#include "platform/BuildValues.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/PulseSoundServer.h"
#include "update/UpdateManifest.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <iostream>
#include <memory>
#include <thread>
#include <vector>

namespace tavelin {
namespace {

constexpr int backendNotConfigured = 10;
constexpr int insertionFailed = 15;
constexpr int formatterSkipped = 21;

// The time a target gets to come to the front before the text is sent to it.
constexpr auto activationTime = 200ms;
constexpr auto insertionPatience = 2s;
// The answer and the deadline are looked at once per slice, so a wait can outlast
// insertionPatience by about this much.
constexpr auto waitingSlice = 50ms;

// A fixed text, since no formatter check is run. It goes with a status other than 0, so a script
// does not take the skip for a pass.
constexpr auto formatterReport = "== Tavelin Formatter 自检 ==\n"
                                 "status=skipped\n"
                                 "reason=formatter fixtures 尚未按新 UI 重建\n"
                                 "总结果: 跳过，未覆盖。\n";

struct Failure {
    QString message;
    // Must not be 0 in a recorded failure: summarize takes 0 for a pass, even when failures are
    // listed.
    int exitStatus = 0;
};

// Collects results in the order of the checks. Warnings and failures are kept apart because the
// report prints them after the plain lines, and only failures affect the exit status.
struct Findings {
    QStringList lines;
    QStringList warnings;
    std::vector<Failure> failures;
};

void describeBuild(const BuildValues& build, Findings& findings)
{
    // Values that are absent from the build are printed as <unknown>, so a script finds the same
    // keys in each report.
    const bool isConfigured = isBackendConfigured(build);
    findings.lines += {
        "== Tavelin App 自检 ==",
        format("bundle={}", build.bundlePath),
        format("bundle.identifier={}", build.info("CFBundleIdentifier").value_or("<unknown>")),
        format("bundle.version={}", build.info("CFBundleShortVersionString").value_or("<unknown>")),
        format("supabase.configured={}", isConfigured),
        format("supabase.url={}", build.backendURL),
        format("update.manifest.url={}", updateManifestURL(build).toString()),
    };
    // Recorded before any insertion failure, so an unconfigured backend with a failed insertion
    // exits with 10 and not 15.
    if (!isConfigured)
        findings.failures.push_back({"Supabase 内置配置仍是占位值", backendNotConfigured});
}

/// Gives the names of those that are missing.
QStringList describePermissions(const SelfTestOperations& operations, Findings& findings)
{
    using enum OrvelPermissionKind;
    QStringList missing;
    for (const OrvelPermissionKind kind : {microphone, accessibility, inputMonitoring}) {
        const bool isGranted = operations.isGranted(kind);
        findings.lines += format("permission.{}={}", rawValue(kind), isGranted ? "granted" : "missing");
        if (!isGranted)
            missing += rawValue(kind);
    }
    findings.lines += format("permission.missing={}", missing.isEmpty() ? "<none>" : missing.join(','));
    // One warning names all the missing permissions, so two missing ones still count as one in the
    // verdict. They fail the run only when an insertion is asked for and accessibility is among
    // them.
    if (!missing.isEmpty())
        findings.warnings += format("缺少权限: {}", missing.join(','));
    return missing;
}

// Makes the asynchronous insertion look synchronous. It gives false both when the insertion
// reports failure and when no answer comes in time.
bool insertAndWait(const QString& text, const SelfTestOperations& operations)
{
    // Shared, because the answer may come after we have stopped waiting.
    const auto inserted = std::make_shared<std::optional<bool>>();
    const QDeadlineTimer deadline(insertionPatience);
    operations.insert(text, [inserted](bool arrived) { *inserted = arrived; });
    // The event loop has to turn here, or an answer delivered through it could not arrive. If
    // insert answers before it returns, the loop is never entered. Otherwise the timer ends each
    // slice, not the answer: one that comes after 10 ms is noticed at about 50 ms, and silence
    // ends the wait after some 40 slices.
    while (!inserted->has_value() && !deadline.hasExpired()) {
        QEventLoop slice;
        QTimer::singleShot(waitingSlice, &slice, &QEventLoop::quit);
        slice.exec();
    }
    return inserted->value_or(false);
}

// Stops at the first obstacle and records one failure for it, so later steps leave no lines in the
// report. The report gives the length of the probe text, not the text itself.
void selfTestInsertionProbe(const QString& probeText, const std::optional<QString>& target, bool isTrusted,
                            const SelfTestOperations& operations, Findings& findings)
{
    findings.lines += {"insert.status=requested", format("insert.text.length={}", text::length(probeText))};
    // Checked before the target is activated, so a run that cannot insert leaves the windows as
    // they are.
    if (!isTrusted) {
        findings.lines += "insert.blocked=missing_accessibility";
        findings.failures.push_back({"缺少辅助功能权限，无法可靠执行文本插入诊断", insertionFailed});
        return;
    }

    findings.lines += format("insert.target.bundle={}", target.value_or("<frontmost>"));
    if (target) {
        const bool isActivated = operations.activate(*target);
        findings.lines += format("insert.target.activated={}", isActivated);
        if (!isActivated) {
            findings.failures.push_back({format("无法激活插入目标 {}", *target), insertionFailed});
            return;
        }
        // Sleeping blocks this thread, so its event loop does not turn until the pause is over.
        // Without a target nothing is activated and there is no pause.
        std::this_thread::sleep_for(activationTime);
    }

    const bool isInserted = insertAndWait(probeText, operations);
    findings.lines += format("insert.result={}", isInserted ? "passed" : "failed");
    if (!isInserted)
        findings.failures.push_back({"TextInserter 未确认插入成功", insertionFailed});
}

bool isFormatterTestRequested(const QProcessEnvironment& environment)
{
    return environment.value("ORVEL_FORMATTER_TEST") == "1";
}

SelfTestResult summarize(const Findings& findings)
{
    QStringList lines = findings.lines;
    for (const QString& warning : findings.warnings)
        lines += format("warning={}", warning);
    for (const Failure& failure : findings.failures)
        lines += format("failure={}", failure.message);

    // Failures with the statuses 10 and 15, in that order, give 10; both messages are still
    // listed. Warnings are counted in the verdict only when nothing failed.
    const int exitStatus = findings.failures.empty() ? 0 : findings.failures.front().exitStatus;
    if (exitStatus != 0)
        lines += format("总结果: 失败，退出码 {}。", exitStatus);
    else if (!findings.warnings.isEmpty())
        lines += format("总结果: 通过(警告 {} 项)。", findings.warnings.size());
    else
        lines += "总结果: 通过。";
    return {lines.join('\n') + '\n', exitStatus};
}

SelfTestResult testThisDesktop(const QProcessEnvironment& environment, const BuildValues& build, Scheduler& scheduler)
{
    // Each object is built on the ones before it, so this order must stay; they are destroyed in
    // reverse, after the report is finished.
    PulseSoundServer sound(scheduler);
    LinuxDesktop system(scheduler, sound);
    DesktopServices desktop(scheduler, system.platform());

    // No check runs until the desktop says that it is ready.
    QEventLoop untilReady;
    system.whenReady([&] { untilReady.quit(); });
    untilReady.exec();

    return selfTestReport(
        environment, build,
        {
            .isGranted = [&](OrvelPermissionKind kind) { return desktop.permissions.isGranted(kind); },
            .activate = [&](const QString& target) { return desktop.platform.workspace.activate(target); },
            .insert =
                [&](const QString& text, Callback<bool> done) {
                    // The callback is copied into the lambda, because the paste may finish after
                    // this call has returned. Of the outcome only the inserted flag is passed on.
                    desktop.inserter.pasteText(text, [done](PasteOutcome outcome) { notify(done, outcome.inserted); });
                },
        });
}

} // namespace

SelfTestResult selfTestReport(const QProcessEnvironment& environment, const BuildValues& build,
                              const SelfTestOperations& operations)
{
    Findings findings;
    describeBuild(build, findings);
    // The permissions are gathered even when no insertion is asked for; this one result also
    // decides whether the probe may go ahead.
    const bool isTrusted =
        !describePermissions(operations, findings).contains(rawValue(OrvelPermissionKind::accessibility));

    if (const auto probeText = text::nonBlank(environment.value("ORVEL_INSERT_TEST_TEXT"))) {
        selfTestInsertionProbe(*probeText, text::nonBlank(environment.value("ORVEL_INSERT_TARGET_BUNDLE")), isTrusted,
                               operations, findings);
    } else {
        findings.lines += "insert.status=not_requested";
    }
    return summarize(findings);
}

bool isSelfTestRequested(const QProcessEnvironment& environment)
{
    return isFormatterTestRequested(environment) || environment.value("ORVEL_SELF_TEST") == "1";
}

std::optional<int> runSelfTest(const BuildValues& build, Scheduler& scheduler)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Tested first, so the formatter's variable wins when both are set, and no desktop is set up
    // for it.
    if (isFormatterTestRequested(environment)) {
        std::cout << formatterReport << std::flush;
        return formatterSkipped;
    }
    if (!isSelfTestRequested(environment))
        return std::nullopt;

    const SelfTestResult result = testThisDesktop(environment, build, scheduler);
    if (const QString path = environment.value("ORVEL_SELF_TEST_PATH"); !path.isEmpty()) {
        // The report is printed in any case, so a file that cannot be written fails nothing.
        static_cast<void>(replaceFile(path, result.report.toUtf8()));
    }
    std::cout << result.report.toStdString() << std::flush;
    return result.exitStatus;
}

} // namespace tavelin
