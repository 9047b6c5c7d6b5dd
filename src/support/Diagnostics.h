// The plain-text summary of the application's state that a user pastes into feedback. It holds no secret and no
// dictated text.
#pragma once

#include "base/Scheduler.h"
#include "desktop/PermissionService.h"
#include "desktop/SelectionService.h"
#include "model/AudioInputDevice.h"
#include "model/OrvelLocalStore.h"
#include "model/UsageTracker.h"
#include "platform/BuildValues.h"

#include <vector>

namespace tavelin {

struct SupportDiagnosticsSnapshot {
    OrvelUIState state;
    UserPreferences preferences;
    GlobalShortcutChoices globalShortcutChoices;
    std::vector<DictationHistoryItem> history;
    std::vector<DictionaryEntry> dictionary;
    std::vector<AppToneProfile> appToneProfiles;
    std::vector<AudioInputDevice> availableMicrophones;
    DailyUsage usageToday;
    UsageSummary usageSummary;
    OrvelAuthState authState;
};

/// What every report reads anew.
struct DiagnosticsEnvironment {
    const BuildValues& build;
    const Clock& clock;
    const PermissionService& permissions;
    const SelectionService& selection;
    const AudioRecordingArchive& archive;
};

/// The missing required permissions; `hotkey` is missing along with input monitoring.
std::vector<OrvelPermissionKind> permissionSummary(const PermissionService& permissions);

QString diagnosticsReport(const SupportDiagnosticsSnapshot& snapshot, const DiagnosticsEnvironment& environment);

/// The report of what is stored, for a caller that has no live state.
QString currentDiagnosticsSnapshot(const OrvelLocalStore& store, const UsageTracker& usage,
                                   std::vector<AudioInputDevice> availableMicrophones,
                                   const DiagnosticsEnvironment& environment);

} // namespace tavelin
