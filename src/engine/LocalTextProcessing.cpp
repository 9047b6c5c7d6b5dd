#include "engine/LocalTextProcessing.h"

#include "base/Regex.h"
#include "base/Text.h"

#include <algorithm>
#include <array>

namespace tavelin {
namespace {

struct Replacement {
    QString wrong;
    QString correct;
};

struct Rewrite {
    Regex pattern;
    QString replacement;
};

/// A day named before a correction still holds after it. The first of these that occurs is carried over.
constexpr std::array timeWords{"今天",   "明天",   "后天",   "昨天",   "本周",   "下周",  "周一",
                               "周二",   "周三",   "周四",   "周五",   "周六",   "周日",  "星期一",
                               "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};

bool isAsciiLetter(QChar unit)
{
    return unit.unicode() < 0x80 && unit.isLetter();
}

bool isAsciiLetterOrDigit(QChar unit)
{
    return unit.unicode() < 0x80 && unit.isLetterOrNumber();
}

/// Whether cutting the text before this position would split a Latin word or a number.
bool splitsWord(const QString& text, qsizetype position)
{
    return position > 0 && position < text.size() && isAsciiLetterOrDigit(text[position - 1])
        && isAsciiLetterOrDigit(text[position]);
}

QString replaceWholeWords(const QString& text, const Replacement& replacement)
{
    const auto sensitivity =
        std::ranges::any_of(replacement.wrong, isAsciiLetter) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result;
    qsizetype copied = 0;
    for (qsizetype start = 0; (start = text.indexOf(replacement.wrong, start, sensitivity)) >= 0;) {
        const qsizetype end = start + replacement.wrong.size();
        if (splitsWord(text, start) || splitsWord(text, end)) {
            ++start;
            continue;
        }
        result += text.sliced(copied, start - copied) + replacement.correct;
        copied = start = end;
    }
    return result + text.sliced(copied);
}

QString applySelfCorrection(const QString& text)
{
    // In the middle of a clause these are ordinary words, as in "请把标题改成红色".
    static const Regex marker(R"((?<![^\p{P}\s])(?:哦不对|不对|哦不|改成|应该是))");
    const std::vector<RegexMatch> markers = marker.matches(text);
    if (markers.empty())
        return text;

    const QString head = text.first(markers.back().start);
    QString tail = trimPunctuation(text.sliced(markers.back().end));
    if (tail.isEmpty())
        return text;
    const auto day = std::ranges::find_if(timeWords, [&](const char* word) { return head.contains(word); });
    if (day == timeWords.end() || tail.startsWith(*day))
        return tail;
    return *day + tail;
}

} // namespace

std::vector<DictionaryTermMatch> matchingDictionaryTerms(const QString& text, std::span<const DictionaryEntry> entries,
                                                         std::size_t limit)
{
    const QString folded = text::foldCaseAndDiacritics(text);
    std::vector<DictionaryTermMatch> matches;
    for (const DictionaryEntry& entry : entries) {
        const QString form = entry.key();
        if (!form.isEmpty() && folded.contains(text::foldCaseAndDiacritics(form)))
            matches.push_back({.term = form, .replacement = form});
    }
    std::ranges::stable_sort(matches, std::greater{}, [](const auto& match) { return text::length(match.term); });
    matches.resize(std::min(matches.size(), limit));
    return matches;
}

QString applyDictionary(const QString& text, std::span<const DictionaryEntry> entries)
{
    std::vector<Replacement> replacements;
    for (const DictionaryEntry& entry : entries) {
        const QString correct = entry.key();
        for (const QString& wrong : entry.misrecognitions) {
            if (!wrong.isEmpty() && wrong != correct)
                replacements.push_back({wrong, correct});
        }
    }
    // The longest first, so that a shorter one cannot break up its occurrences.
    std::ranges::stable_sort(replacements, std::greater{}, [](const auto& pair) { return text::length(pair.wrong); });

    QString result = text;
    for (const Replacement& replacement : replacements)
        result = replaceWholeWords(result, replacement);
    return result;
}

QString removeFillerWords(const QString& text)
{
    static const std::array rewrites{
        Rewrite{Regex(R"((这个|那个|然后|就是)\1+)"), "$1"},
        Rewrite{Regex("[嗯呃]+[，,、]?"), ""},
        Rewrite{Regex(R"((^|[，。！？!?,.\s])啊+[，,、]\s*)"), "$1"},
        Rewrite{Regex(R"(^(那个|就是)[，,、]\s*)"), ""},
        Rewrite{Regex("，{2,}"), "，"},
        Rewrite{Regex("。{2,}"), "。"},
    };
    QString result = text.trimmed();
    for (const Rewrite& rewrite : rewrites)
        result = rewrite.pattern.replaceAll(result, rewrite.replacement);
    // The recogniser punctuates even a lone hesitation, as in "嗯。"; punctuation spoken by itself stays.
    if (trimPunctuation(result).isEmpty() && !trimPunctuation(text).isEmpty())
        return {};
    return applySelfCorrection(result).simplified();
}

QString trimPunctuation(const QString& text)
{
    static const Regex content(R"((?s)[^\p{P}\s](?:.*[^\p{P}\s])?)");
    const std::optional<RegexMatch> match = content.firstMatch(text);
    return match ? match->groups.front() : QString();
}

} // namespace tavelin
