#include "engine/LocalFormatting.h"

#include "base/Format.h"
#include "base/Regex.h"
#include "base/Text.h"
#include "engine/LocalTextProcessing.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace tavelin {
namespace {

using Words = std::span<const char* const>;

constexpr std::array listKeywords{"清单", "列表", "事项", "任务", "步骤", "todo", "Todo", "TODO"};
constexpr std::array listSeparators{"，", "、", ",", "；", ";"};
constexpr std::array listItemSeparators{"，", "、", ",", "；", ";", " 和 ", " and "};
constexpr std::array meetingKeywords{"会议纪要", "会议记录", "项目同步", "复盘", "总结一下",
                                     "讨论了",   "结论",     "待办",     "风险", "action item"};
constexpr std::array meetingSeparators{"，", "。", "；", ";", "\n"};
constexpr std::array sentenceSeparators{"，", "。", "；", ";"};
constexpr std::array meetingTitles{"会议纪要", "会议记录", "项目同步", "复盘", "总结"};
constexpr std::array riskWords{"风险", "阻塞", "担心", "不确定", "还没确认", "可能影响"};
constexpr std::array actionWords{"需要", "请",   "负责", "跟进",       "补",    "完成",
                                 "推进", "明天", "下周", "今天下班前", "action"};
constexpr std::array greetingPrefixes{"hi ", "hello ", "dear "};
constexpr std::array closingWords{std::pair{"thanks ", "Thanks"}, std::pair{"thank you ", "Thanks"},
                                  std::pair{"best ", "Best"}, std::pair{"regards ", "Regards"}};
constexpr std::array emailPhrases{
    std::pair{"我的电话号码是", "Just wanted to let you know that my phone number is"},
    std::pair{"我的新号码是", "Just wanted to let you know that my new phone number is"},
    std::pair{"新号码是", "My new phone number is"},
};

constexpr qsizetype shortenedLength = 80;
constexpr qsizetype summaryLength = 120;
constexpr qsizetype shortReplyLength = 120;
constexpr qsizetype shortestMeetingNotes = 28;
constexpr qsizetype longestMeetingHeading = 12;

bool mentions(const QString& text, Words words)
{
    return std::ranges::any_of(words, [&](const QString& word) { return text::containsIgnoringCase(text, word); });
}

std::optional<QString> firstContained(const QString& text, Words words)
{
    const auto found = std::ranges::find_if(words, [&](const char* word) { return text.contains(word); });
    return found == words.end() ? std::nullopt : std::optional<QString>(*found);
}

bool hasSeveral(const QString& text, Words separators)
{
    qsizetype count = 0;
    for (const char* separator : separators)
        count += text.count(separator);
    return count >= 2;
}

/// The pieces between the separators, trimmed of punctuation; none is empty.
QStringList splitAt(QString text, Words separators)
{
    for (const char* separator : separators)
        text.replace(separator, "\n");
    QStringList pieces = text.split(u'\n');
    std::ranges::transform(pieces, pieces.begin(), trimPunctuation);
    pieces.removeAll(QString());
    return pieces;
}

QString bulletList(const QString& title, const QStringList& items)
{
    return format("{}：\n- {}", title, items.join("\n- "));
}

QString truncated(const QString& text, qsizetype length)
{
    return text::length(text) <= length ? text : text::prefix(text, length) + "...";
}

QString ensureTerminalPunctuation(const QString& text, const char* fullStop = "。")
{
    return text.isEmpty() || QStringView(u"。！？.!?").contains(text.back()) ? text : text + fullStop;
}

QString formatPhoneNumbers(const QString& text)
{
    static const Regex tenDigits(R"((?<!\d)(\d{3})(\d{3})(\d{4})(?!\d))");
    return tenDigits.replaceAll(text, "($1) $2-$3");
}

bool looksLikeList(const QString& text)
{
    return firstContained(text, listKeywords) && hasSeveral(text, listSeparators);
}

QStringList splitListItems(const QString& body)
{
    static const Regex lead(R"(^(包括|有|包含)\s*)");
    QStringList items = splitAt(body, listItemSeparators);
    for (QString& item : items)
        item = lead.replaceAll(item, "");
    items.removeAll(QString());
    return items;
}

QString formatChecklist(const QString& spoken)
{
    static const Regex headerSeparator("[：:，,]");
    const QString text = formatPhoneNumbers(spoken);
    const std::optional<RegexMatch> separator = headerSeparator.firstMatch(text);
    const QStringList items = splitListItems(separator ? text.sliced(separator->end) : text);
    if (items.isEmpty())
        return ensureTerminalPunctuation(text);
    const QString title = separator ? text.first(separator->start).trimmed() : QString();
    return bulletList(title.isEmpty() ? "清单" : title, items);
}

bool looksLikeMeetingNotes(const QString& text)
{
    return text::length(text) >= shortestMeetingNotes && hasSeveral(text, meetingSeparators)
        && mentions(text, meetingKeywords);
}

QStringList splitSentences(const QString& text)
{
    return splitAt(text, sentenceSeparators);
}

std::optional<QString> meetingTitle(const QString& sentence)
{
    return firstContained(sentence, meetingTitles);
}

QString stripSentenceLead(const QString& sentence)
{
    static const Regex connective(R"(^(然后|另外|还有|以及|并且)\s*)");
    static const Regex label(R"(^(待办|风险|结论|要点|action item|Action item)\s*(是|为|:|：)?\s*)");
    return trimPunctuation(label.replaceAll(connective.replaceAll(trimPunctuation(sentence), ""), ""));
}

bool isRiskSentence(const QString& sentence)
{
    return mentions(sentence, riskWords);
}

bool isActionSentence(const QString& sentence)
{
    return mentions(sentence, actionWords);
}

QStringList meetingSections(const QStringList& sentences)
{
    QStringList points;
    QStringList actions;
    QStringList risks;
    for (const QString& sentence : sentences) {
        if (const QString entry = stripSentenceLead(sentence); !entry.isEmpty())
            (isRiskSentence(entry) ? risks : isActionSentence(entry) ? actions : points).append(entry);
    }
    QStringList sections;
    for (const auto& [title, entries] : {std::pair{"要点", points}, {"待办", actions}, {"风险", risks}}) {
        if (!entries.isEmpty())
            sections.append(bulletList(title, entries));
    }
    return sections;
}

QString formatMeetingNotes(const QString& text)
{
    QStringList sentences = splitSentences(text);
    const std::optional<QString> title = meetingTitle(sentences.value(0));
    if (title && text::length(sentences.front()) <= longestMeetingHeading)
        sentences.removeFirst();
    else if (title && sentences.front().startsWith(*title))
        sentences.front().remove(*title);

    const QStringList sections = meetingSections(sentences);
    if (sections.isEmpty())
        return ensureTerminalPunctuation(text);
    return format("{}：\n\n{}", title.value_or("整理结果"), sections.join("\n\n"));
}

std::optional<QString> emailClosing(const QString& sentence)
{
    for (const auto& [prefix, word] : closingWords) {
        if (sentence.startsWith(prefix, Qt::CaseInsensitive))
            return format("{},\n{}", word, sentence.sliced(QString(prefix).size()).trimmed());
    }
    return std::nullopt;
}

QString formatEmail(const QString& spoken)
{
    const QString text = formatPhoneNumbers(spoken);
    QStringList sentences = splitSentences(text);
    const auto opensWith = [&](const char* prefix) {
        return sentences.front().startsWith(prefix, Qt::CaseInsensitive);
    };
    if (sentences.size() < 2 || std::ranges::none_of(greetingPrefixes, opensWith))
        return ensureTerminalPunctuation(text);

    QStringList paragraphs{sentences.takeFirst() + ","};
    const std::optional<QString> closing = emailClosing(sentences.back());
    if (closing)
        sentences.removeLast();
    for (const auto& [phrase, english] : emailPhrases)
        sentences.replaceInStrings(phrase, english);
    if (!sentences.isEmpty())
        paragraphs.append(ensureTerminalPunctuation(sentences.join(u' '), "."));
    if (closing)
        paragraphs.append(*closing);
    return paragraphs.join("\n\n");
}

QString formatInMode(const QString& text, RewriteMode mode)
{
    switch (mode) {
    case RewriteMode::natural:
        if (looksLikeList(text))
            return formatChecklist(text);
        return looksLikeMeetingNotes(text) ? formatMeetingNotes(text) : ensureTerminalPunctuation(text);
    case RewriteMode::professionalEmail: return formatEmail(text);
    case RewriteMode::shortReply: return ensureTerminalPunctuation(truncated(text, shortReplyLength));
    }
    std::unreachable();
}

QString restateQuestion(const QString& text, const QString& instruction)
{
    if (!instruction.startsWith(directQuestionPrefix))
        return format("问题：{}\n\n选中文本：{}", instruction, text);
    const QString question = instruction.sliced(QString(directQuestionPrefix).size());
    return format("问题：{}\n\n请开启云端 AI 以生成完整回答。", text::nonBlank(question).value_or(text));
}

} // namespace

QString localFallbackResult(const LocalFallbackInput& input)
{
    const bool hasSelection = input.selectedText && !input.selectedText->isEmpty();
    QString text = removeFillerWords(hasSelection ? *input.selectedText : input.rawText);
    if (text.isEmpty())
        return text;
    if (!input.action)
        return formatInMode(text, input.rewriteMode);

    const std::optional<QString> instruction = text::nonBlank(input.instruction);
    switch (*input.action) {
    case SelectedTextAction::shorten: return truncated(text, shortenedLength);
    case SelectedTextAction::summarize: return truncated(text, summaryLength);
    case SelectedTextAction::translate: return format("[{}] {}", input.targetLanguage.value_or("中文"), text);
    case SelectedTextAction::ask: return instruction ? restateQuestion(text, *instruction) : text;
    case SelectedTextAction::voiceEdit:
        return instruction ? format("指令：{}\n\n选中文本：{}\n\n请开启云端 AI 以生成改写结果。", *instruction, text)
                           : text;
    case SelectedTextAction::expand:
    case SelectedTextAction::changeTone:
    case SelectedTextAction::explain: return text;
    }
    std::unreachable();
}

} // namespace tavelin
