/*
 * Writes the diagnostics report from a snapshot of the application's data and from services that
 * are asked while it is built. The section functions return their lines with a bracketed heading
 * first, and `diagnosticsReport` joins them into paragraphs. `currentDiagnosticsSnapshot` fills
 * the snapshot from the store and the usage tracker but leaves `state` at its default, which
 * `appSection` takes as the sign that there is no live state.
 */
#include "support/Diagnostics.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "desktop/ShortcutBindings.h"
#include "desktop/ShortcutLabels.h"
#include "model/BackendConfiguration.h"
#include "model/KeyNames.h"
#include "model/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tavelin {
namespace {

// Used only when the stored data is summarized here. The report prints the span that the summary
// itself carries, so a caller with another span still gets the right label.
constexpr int summaryDays = 30;

// `name` goes through `std::invoke`, so it may be a lambda or a pointer to a member such as
// `&AudioInputDevice::name`. `whenEmpty` stands in for an empty vector only: one item with an
// empty name gives an empty text, not "None".
template <class Item, class Name>
QString joined(const std::vector<Item>& items, Name name, const QString& separator, const QString& whenEmpty = {})
{
    QStringList names;
    for (const Item& item : items)
        names.append(std::invoke(name, item));
    return items.empty() ? whenEmpty : names.join(separator);
}

QStringList appSection(const OrvelUIState& state, const DiagnosticsEnvironment& environment)
{
    const auto client = DictationClientMetadata::current(environment.build);
    // An active app equal to a default-constructed snapshot means that no live state was given.
    // The app is then read from the selection service, and the speech service line shows fixed
    // text, since the default model status would tell nothing.
    const bool hasActiveApp = state.activeApp != ActiveAppSnapshot();
    const ActiveAppSnapshot app = hasActiveApp ? state.activeApp : environment.selection.activeAppSnapshot();
    return {"[App]",
            format("Version: {} ({})", client.appVersion.value_or("0.1.0"), client.buildNumber.value_or("debug")),
            format("Linux: {}", client.macOSVersion),
            format("Architecture: {}", client.architecture),
            format("Active App: {}", joinDistinctDetail(app.name, app.windowTitle)),
            format("Speech Service: {}", hasActiveApp ? titleOf(state.modelStatus) : "Cloud-only")};
}

QStringList accountSection(const SupportDiagnosticsSnapshot& snapshot, const BuildValues& build)
{
    // Whether a backend is configured depends on the build values alone, so it can read "Yes"
    // while the user is signed out.
    return {"[Account]", format("Status: {}", titleOf(snapshot.authState)),
            format("Cloud AI: {}", snapshot.preferences.cloudAIEnabled ? "On" : "Off"),
            format("Sync: {}", snapshot.preferences.syncEnabled ? "On" : "Off"),
            format("Backend Configured: {}", isBackendConfigured(build) ? "Yes" : "No")};
}

QStringList permissionsSection(const PermissionService& permissions)
{
    const auto status = [&](OrvelPermissionKind kind) { return permissions.isGranted(kind) ? "Granted" : "Missing"; };
    QStringList lines{"[Permissions]", format("Microphone: {}", status(OrvelPermissionKind::microphone)),
                      format("Accessibility: {}", status(OrvelPermissionKind::accessibility)),
                      format("Input Monitoring: {}", status(OrvelPermissionKind::inputMonitoring))};
    // The advanced permissions are worded differently from the required ones, so that a reader
    // does not take their absence for a fault. They never appear in the "Missing" line below.
    for (const auto kind : allCases<OrvelAdvancedPermissionKind>())
        lines.append(format("{}: {}", titleOf(kind), permissions.isGranted(kind) ? "Granted" : "Optional/Missing"));

    // `titleOf` accepts several types, so its bare name could not be deduced as the argument of
    // `joined`; the lambda settles which one is meant.
    const auto title = [](OrvelPermissionKind kind) { return titleOf(kind); };
    // Covers every required kind, also `hotkey`, which has no line of its own above.
    lines.append(format("Missing: {}", joined(permissionSummary(permissions), title, ", ", "None")));
    return lines;
}

QStringList shortcutsSection(const GlobalShortcutChoices& choices)
{
    QStringList lines{"[Shortcuts]",
                      format("Hands-free: {}", shortcutLabel(choices.handsFree)),
                      format("Voice Ask: {}", shortcutLabel(choices.askAnything)),
                      format("Speak English: {}", shortcutLabel(choices.speakEnglish)),
                      format("Paste Last Result: {}", shortcutLabel(choices.pasteLast)),
                      format("Translate Selection: {}", shortcutLabel(choices.translateSelection)),
                      format("Conflicts: {}", joined(conflicts(choices), &ShortcutConflict::title, " | ", "None"))};
    // Runs in place over the finished lines, so that the conflict titles get the same key names as
    // the labels. A line added after this step would miss the replacement.
    std::ranges::transform(lines, lines.begin(), withPlatformKeyNames);
    return lines;
}

QStringList audioSection(const SupportDiagnosticsSnapshot& snapshot, const AudioRecordingArchive& archive)
{
    // Without any input device the "Available Inputs" line stays empty after its colon, because no
    // `whenEmpty` is passed, while a missing recordings folder is spelled out as "Unavailable".
    return {"[Audio]",
            format("Selected Microphone: {}", snapshot.preferences.selectedMicrophoneName),
            format("Voice Input Sensitivity: {}", titleOf(snapshot.preferences.voiceInputSensitivity)),
            format("Available Inputs: {}", joined(snapshot.availableMicrophones, &AudioInputDevice::name, ", ")),
            format("Recordings Folder: {}", archive.recordingsDirectory().value_or("Unavailable")),
            "ASR Runtime: Cloud-only",
            "Local Models: Not bundled"};
}

// A fallback or a cancellation counts as an issue just as a failure does; a reverted item does
// not.
bool isIssue(const DictationHistoryItem& item)
{
    using enum DictationHistoryStatus;
    return item.status == failed || item.status == fallback || item.status == cancelled;
}

QStringList dataSection(const SupportDiagnosticsSnapshot& snapshot)
{
    // Only the sizes of the lists and a count of issues are taken, which keeps dictated words and
    // dictionary terms out of a text that the user passes on.
    return {"[Data]",
            format("History Items: {}", snapshot.history.size()),
            format("History Issues: {}", std::ranges::count_if(snapshot.history, isIssue)),
            format("Dictionary Terms: {}", snapshot.dictionary.size()),
            format("App Tone Profiles: {}", snapshot.appToneProfiles.size()),
            format("History Retention: {}", titleOf(snapshot.preferences.historyRetention))};
}

// Serves both the day's usage and the summary, which need only share `seconds`, `sessions` and
// `charactersPerMinute()`.
QString usageText(const auto& usage)
{
    // Whole minutes, so 20 seconds of dictation show as 0m although the session is counted. A
    // plain cast of a floating-point value beyond the range of `qint64` would be undefined, hence
    // the clamped one.
    const auto minutes = clampedCast<qint64>(std::round(usage.seconds / 60));
    return format("{} sessions, {}m, {}cpm", usage.sessions, minutes, usage.charactersPerMinute());
}

QStringList usageSection(const SupportDiagnosticsSnapshot& snapshot)
{
    return {"[Usage]", format("Today: {}", usageText(snapshot.usageToday)),
            format("Last {} Days: {}", snapshot.usageSummary.days, usageText(snapshot.usageSummary))};
}

} // namespace

// Asks the service anew at every call and keeps nothing. An empty result means that no required
// permission is missing.
std::vector<OrvelPermissionKind> permissionSummary(const PermissionService& permissions)
{
    std::vector<OrvelPermissionKind> missing;
    for (const auto kind : allCases<OrvelPermissionKind>()) {
        if (!permissions.isGranted(kind))
            missing.push_back(kind);
    }
    return missing;
}

QString diagnosticsReport(const SupportDiagnosticsSnapshot& snapshot, const DiagnosticsEnvironment& environment)
{
    const QString generated = formatIso8601(environment.clock.now(), TimePrecision::milliseconds);
    // The order here is the order in the report; the first entry is the title block and has no
    // bracketed heading.
    const std::vector<QStringList> sections{{"Tavelin Diagnostics", format("Generated: {}", generated)},
                                            appSection(snapshot.state, environment),
                                            accountSection(snapshot, environment.build),
                                            permissionsSection(environment.permissions),
                                            shortcutsSection(snapshot.globalShortcutChoices),
                                            audioSection(snapshot, environment.archive),
                                            dataSection(snapshot),
                                            usageSection(snapshot)};
    // Each paragraph ends with a newline and the separator adds another, which makes one blank
    // line between sections and a single newline at the end. The explicit return type forces a
    // QString, which `+` need not yield when Qt's string builder is enabled.
    const auto paragraph = [](const QStringList& lines) -> QString { return lines.join(u'\n') + u'\n'; };
    return joined(sections, paragraph, "\n");
}

QString currentDiagnosticsSnapshot(const OrvelLocalStore& store, const UsageTracker& usage,
                                   std::vector<AudioInputDevice> availableMicrophones,
                                   const DiagnosticsEnvironment& environment)
{
    // Designated initializers must follow the order of the struct's members, so a new member
    // belongs at the same place here. The skipped `state` is value-initialized, and `appSection`
    // relies on that.
    return diagnosticsReport({.preferences = store.preferences(),
                              .globalShortcutChoices = store.loadGlobalShortcutChoices(),
                              .history = store.loadHistory(),
                              .dictionary = store.loadDictionary(),
                              .appToneProfiles = store.loadToneProfiles(),
                              .availableMicrophones = std::move(availableMicrophones),
                              .usageToday = usage.today(),
                              .usageSummary = usage.summary(summaryDays),
                              .authState = store.authState()},
                             environment);
}

} // namespace tavelin
