/*
 * Gives enumeration cases their Chinese titles, passed through the phrase lookup, and turns a
 * retention setting into a cutoff date. The titles share one template that indexes a phrase list
 * by the numeric value of the case.
 */
#include "model/Enumerations.h"

#include "model/L10n.h"

#include <QDateTime>

#include <utility>

namespace tavelin {

namespace {

/// Takes one Chinese phrase for each case, in declaration order.
template <NamedEnum E, std::size_t count>
QString phraseFor(E value, const char* const (&phrases)[count])
{
    // Stops the build when a phrase is missing or extra, but cannot notice two phrases in the
    // wrong order.
    static_assert(count == allCases<E>().size());
    return L10n::localizedPhrase(phrases[std::to_underlying(value)]);
}

std::optional<Date> validDate(const QDateTime& dateTime)
{
    return dateTime.isValid() ? std::optional(Date::fromDateTime(dateTime)) : std::nullopt;
}

} // namespace

QString titleOf(RewriteMode mode)
{
    return phraseFor(mode, {"自然", "邮件", "短句"});
}

QString titleOf(HistoryRetention retention)
{
    return phraseFor(retention, {"24 小时", "1 周", "1 个月", "永久", "不保存"});
}

QString titleOf(VoiceInputSensitivity sensitivity)
{
    return phraseFor(sensitivity, {"标准", "轻声模式"});
}

QString titleOf(SelectedTextAction action)
{
    return phraseFor(action, {"缩短", "扩写", "换语气", "翻译", "总结", "解释", "问一下", "语音编辑"});
}

QString titleOf(OrvelPermissionKind kind)
{
    return phraseFor(kind, {"麦克风", "辅助功能", "输入监控", "听写快捷键"});
}

QString titleOf(OrvelAdvancedPermissionKind kind)
{
    return phraseFor(kind, {"屏幕录制", "摄像头", "蓝牙"});
}

QString detailOf(RewriteMode mode)
{
    return phraseFor(mode, {"去口语词，保留原意", "更正式，适合邮件和文档", "压缩成聊天可直接发送的短句"});
}

std::optional<Date> cutoffDate(HistoryRetention retention, Date now)
{
    switch (retention) {
    case HistoryRetention::oneDay: return validDate(now.localDateTime().addDays(-1));
    case HistoryRetention::oneWeek: return validDate(now.localDateTime().addDays(-7));
    // A calendar month, not 30 days: 31 March goes back to the last day of February.
    case HistoryRetention::oneMonth: return validDate(now.localDateTime().addMonths(-1));
    case HistoryRetention::forever:
    // Both give no date, so a caller cannot tell "never" from "forever" by this result.
    case HistoryRetention::never: break;
    }
    return std::nullopt;
}

} // namespace tavelin
