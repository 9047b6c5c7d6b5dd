/*
 * Composes the feedback texts as lists of lines that are joined by newlines at the end.
 * `transcriptionFeedbackText` describes one record: its outcome, its circumstances, then its
 * texts. `productFeedbackText` embeds that whole text when a record is attached and closes with
 * the diagnostics. Optional values pass through helpers that add nothing for a blank one, so an
 * unknown field leaves no bare label behind.
 */
#include "support/FeedbackTexts.h"

#include "base/Format.h"
#include "base/Regex.h"
#include "base/Text.h"
#include "model/L10n.h"

#include <QStringList>
#include <QUrl>

#include <utility>

namespace tavelin {
namespace {

// Bounds only the user's own words; the record's texts and the diagnostics are not shortened.
constexpr qsizetype maximumFeedbackLength = 1200;

QString normalizeFeedbackText(const std::optional<QString>& userText, const QString& placeholder)
{
    // Three or more newlines in a row become two, which leaves at most one blank line:
    // "a\n\n\n\nb" turns into "a\n\nb". A line that holds spaces interrupts the run and is kept.
    // The expression is static, so it is built once.
    static const Regex blankLines(R"(\n{3,})");
    const QString tidy = blankLines.replaceAll(userText.value_or(QString()), "\n\n").trimmed();
    // Trimming comes before the test and the cut, so input of mere white space gives the
    // placeholder and surrounding blanks use up none of the allowed length.
    return tidy.isEmpty() ? placeholder : text::prefix(tidy, maximumFeedbackLength);
}

void appendFeedbackLine(QStringList& lines, const QString& label, const std::optional<QString>& value)
{
    if (const auto shown = text::nonBlank(value))
        lines << format("{}：{}", label, *shown);
}

void appendFeedbackSection(QStringList& lines, const QString& title, const std::optional<QString>& value)
{
    // The leading empty string sets the section off from what precedes it, so callers add no blank
    // lines of their own. A blank value drops the heading as well.
    if (const auto shown = text::nonBlank(value))
        lines << "" << format("[{}]", title) << *shown;
}

QString yesOrNo(bool flag)
{
    return flag ? "是" : "否";
}

QString labelOf(DictationHistoryStatus status)
{
    switch (status) {
    case DictationHistoryStatus::inserted: return "已插入";
    case DictationHistoryStatus::generated: return "仅生成";
    case DictationHistoryStatus::fallback: return "回退";
    case DictationHistoryStatus::failed: return "失败";
    case DictationHistoryStatus::cancelled: return "已取消";
    case DictationHistoryStatus::reverted: return "原文";
    }
    // Every status returns above, and the missing `default` lets the compiler warn of one that is
    // not handled. Arriving here is undefined behaviour, so a new enumerator needs its case; the
    // same holds for the two switches below.
    std::unreachable();
}

QString labelOf(DictationProcessingSource source)
{
    switch (source) {
    case DictationProcessingSource::local: return "本地处理";
    case DictationProcessingSource::cloud: return "云端 AI";
    case DictationProcessingSource::fallback: return "回退处理";
    }
    std::unreachable();
}

QString labelOf(EditedTextExtractionStatus status)
{
    switch (status) {
    case EditedTextExtractionStatus::notExtracted: return "未回读";
    case EditedTextExtractionStatus::extracted: return "已回读";
    case EditedTextExtractionStatus::unavailable: return "不可用";
    case EditedTextExtractionStatus::failed: return "失败";
    }
    std::unreachable();
}

// The status is stored as text and not as an enumerator, so an unfamiliar value is shown as it
// stands. An absent one equals none of the literals and stays absent, which makes the caller leave
// out the line.
std::optional<QString> selectedTextActionStatusLabel(const std::optional<QString>& status)
{
    if (status == "completed")
        return "已完成";
    if (status == "failed")
        return "失败";
    if (status == "cancelled")
        return "已取消";
    return status;
}

QString feedbackRecordKind(const DictationHistoryItem& record)
{
    if (!record.selectedTextAction)
        return "上一条转写";
    // Only `ask` counts as a question; any other action is described as work on the selected text.
    return record.selectedTextAction == SelectedTextAction::ask ? "上一条问题" : "上一条选中文本";
}

void appendOutcome(QStringList& lines, const DictationHistoryItem& record)
{
    lines << "记录时间：" + mobileAppInterestDateFormatter(record.createdAt);
    lines << "状态：" + labelOf(record.status);
    lines << "处理：" + labelOf(record.processingSource);
    lines << "模式：" + titleOf(record.mode);
    lines << "目标 App：" + record.targetAppName;
    appendFeedbackLine(lines, "窗口", record.targetWindowTitle);
    appendFeedbackLine(lines, "Bundle", record.targetAppBundleIdentifier);
    // Tests whether a duration was recorded, not its size, so a recorded 0 still gets its line.
    // The character counts further down follow the same rule.
    if (record.durationSeconds)
        lines << format("时长：{} 秒", fixed(*record.durationSeconds, 1));
    // The variant is preferred, and the plain language serves only when no variant is set.
    appendFeedbackLine(lines, "输出语言", record.languageVariant ? record.languageVariant : record.language);
    appendFeedbackLine(lines, "检测语言", record.detectedLanguage);
    // The action's status means nothing without the action, so both are shown or neither.
    if (record.selectedTextAction) {
        lines << "选中文本操作：" + titleOf(*record.selectedTextAction);
        appendFeedbackLine(lines, "选中文本操作状态", selectedTextActionStatusLabel(record.selectedTextActionStatus));
    }
    appendFeedbackLine(lines, "处理原因", record.processingReason);
    appendFeedbackLine(lines, "错误", record.errorMessage);
}

/// The package goes to other people, and a page's query or fragment may hold a key, a passcode or a session.
QString addressWithoutSecrets(const QString& address)
{
    // Scheme, host and path remain, so a path of `/doc?key=1#top` is shown as `/doc`. An address
    // that QUrl cannot parse comes out empty and so gets no line.
    return QUrl(address).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

void appendCircumstances(QStringList& lines, const DictationHistoryItem& record)
{
    appendFeedbackLine(lines, "网页标题", record.targetDocumentTitle);
    appendFeedbackLine(lines, "网页域名", record.targetDocumentDomain);
    // `transform` touches only an address that is present; an absent one stays absent and is
    // skipped.
    appendFeedbackLine(lines, "文档 URL", record.targetDocumentURL.transform(addressWithoutSecrets));
    appendFeedbackLine(lines, "焦点角色", record.targetElementRole);
    appendFeedbackLine(lines, "焦点标题", record.targetElementTitle);
    if (record.targetTextCharacterCount)
        lines << format("输入框长度：{} 字", *record.targetTextCharacterCount);
    if (record.targetHTMLCharacterCount)
        lines << format("HTML 长度：{} 字", *record.targetHTMLCharacterCount);
    appendFeedbackLine(lines, "麦克风", record.microphoneName);
    // Only the existence of the recording is told, with a hint on how to attach it, since the
    // local path is of no use to the reader.
    if (record.audioLocalPath && !record.audioLocalPath->isEmpty())
        lines << "录音归档：已保存（可在历史中导出录音后手动附上；反馈包不复制本地路径）";
    lines << "回退原文：" + yesOrNo(record.revertedToRaw);
    lines << format("插入后回读：{} / {} 次", labelOf(record.editedTextStatus), record.editedTextAttempts);
}

} // namespace

QString transcriptionFeedbackText(const DictationHistoryItem& record, const std::optional<QString>& userText, Date now)
{
    QStringList lines{"Tavelin 转写反馈", "", "请描述这次转写需要改进的地方："};
    // The placeholder guarantees a text that is not blank, so this section always appears, even
    // when the user wrote nothing.
    appendFeedbackSection(lines, "反馈", normalizeFeedbackText(userText, "（请填写这次转写需要改进的地方）"));
    appendFeedbackSection(lines, "记录", "生成时间：" + mobileAppInterestDateFormatter(now));
    appendOutcome(lines, record);
    appendCircumstances(lines, record);
    appendFeedbackSection(lines, "选中文本", record.targetSelectedText);
    appendFeedbackSection(lines, "原文", record.rawText);
    appendFeedbackSection(lines, "结果", record.processedText);
    appendFeedbackSection(lines, "插入后文本", record.editedText);
    return lines.join(u'\n');
}

QString productFeedbackText(const std::optional<DictationHistoryItem>& record, const std::optional<QString>& userText,
                            const QString& diagnostics, Date now)
{
    const QString placeholder = record ? "（请填写最近这次转写需要改进的地方）" : "（请填写希望 Tavelin 改进的地方）";
    QStringList lines{"Tavelin 产品反馈", "", "请描述希望如何改进："};
    appendFeedbackSection(lines, "反馈", normalizeFeedbackText(userText, placeholder));
    appendFeedbackSection(lines, "概览", "生成时间：" + mobileAppInterestDateFormatter(now));
    lines << "附上最近记录：" + yesOrNo(record.has_value());
    if (record) {
        lines << "最近记录类型：" + feedbackRecordKind(*record);
        // The record's text goes in whole, with its own title and the user's words, exactly as it
        // would read when used alone.
        appendFeedbackSection(lines, "最近记录", transcriptionFeedbackText(*record, userText, now));
    }
    // Added directly and not through `appendFeedbackSection`, so the heading stays even when the
    // diagnostics are empty. The report brings its own final newline; trimming it and adding one
    // below gives a single newline at the end.
    lines += {"", "[诊断摘要]", diagnostics.trimmed()};
    return lines.join(u'\n') + u'\n';
}

QString feedbackPackageCopiedText(bool recordAttached)
{
    if (recordAttached)
        return L10n::text("反馈包已复制，并已附上最近记录",
                          "Feedback package copied with the most recent record attached");
    return L10n::text("反馈包已复制，可直接粘贴到反馈里", "Feedback package copied; paste it directly into feedback");
}

} // namespace tavelin
