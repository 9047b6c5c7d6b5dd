// The small enumerations that the whole application shares, with their titles in the interface language.
#pragma once

#include "base/Date.h"
#include "base/Enum.h"

#include <QString>

#include <optional>

namespace tavelin {

enum class AccountPlan { free, pro };
constexpr auto rawValues(AccountPlan)
{
    return std::array{"free", "pro"};
}

enum class RewriteMode { natural, professionalEmail, shortReply };
constexpr auto rawValues(RewriteMode)
{
    return std::array{"natural", "professionalEmail", "shortReply"};
}

enum class HistoryRetention { oneDay, oneWeek, oneMonth, forever, never };
constexpr auto rawValues(HistoryRetention)
{
    return std::array{"oneDay", "oneWeek", "oneMonth", "forever", "never"};
}

enum class VoiceInputSensitivity { normal, quietSpeech };
constexpr auto rawValues(VoiceInputSensitivity)
{
    return std::array{"normal", "quietSpeech"};
}

enum class SelectedTextAction { shorten, expand, changeTone, translate, summarize, explain, ask, voiceEdit };
constexpr auto rawValues(SelectedTextAction)
{
    return std::array{"shorten", "expand", "changeTone", "translate", "summarize", "explain", "ask", "voiceEdit"};
}

/// The permissions that dictation requires.
enum class OrvelPermissionKind { microphone, accessibility, inputMonitoring, hotkey };
constexpr auto rawValues(OrvelPermissionKind)
{
    return std::array{"microphone", "accessibility", "inputMonitoring", "hotkey"};
}

/// The optional permissions.
enum class OrvelAdvancedPermissionKind { screenRecording, camera, bluetooth };
constexpr auto rawValues(OrvelAdvancedPermissionKind)
{
    return std::array{"screenRecording", "camera", "bluetooth"};
}

QString titleOf(RewriteMode mode);
QString titleOf(HistoryRetention retention);
QString titleOf(VoiceInputSensitivity sensitivity);
QString titleOf(SelectedTextAction action);
QString titleOf(OrvelPermissionKind kind);
QString titleOf(OrvelAdvancedPermissionKind kind);

/// The line under the title in the mode pickers.
QString detailOf(RewriteMode mode);

/// The oldest creation time that a history item may have, by the local calendar; nothing when age sets no limit.
std::optional<Date> cutoffDate(HistoryRetention retention, Date now);

} // namespace tavelin
