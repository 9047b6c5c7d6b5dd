#include "model/LearnCandidates.h"

#include "base/Regex.h"
#include "base/Text.h"
#include "model/DictionaryCSV.h"

#include <QSet>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tavelin {

namespace {

constexpr qsizetype shortestTerm = 3;

bool isStopWord(const QString& term)
{
    static const QStringList stopWords{"AND", "ASAP", "CEO", "CFO", "COO", "CTO", "FYI", "GMT", "VIP"};
    return stopWords.contains(term.toUpper());
}

const std::array<Regex, 3>& learnCandidatePatterns()
{
    static const std::array patterns{
        Regex(R"(\b[A-Z][A-Za-z0-9-]*(?:[A-Z][a-z0-9]+|[0-9])[A-Za-z0-9-]*\b)"), // OpenGL2, PyTorch
        Regex(R"(\b[A-Z]{2,}[A-Z0-9-]{0,16}\b)"), // HTTP
        Regex(R"(\b[A-Za-z]+(?:\.[A-Za-z0-9]+)+\b)"), // Node.js
    };
    return patterns;
}

bool isUpperCase(const QString& character)
{
    if (const QList<uint> scalars = character.toUcs4(); scalars.size() == 1)
        return u_isUUppercase(static_cast<UChar32>(scalars.first()));
    return character.toUpper() == character && character.toLower() != character;
}

bool isNumber(const QString& character)
{
    return u_getIntPropertyValue(static_cast<UChar32>(character.toUcs4().first()), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

/// Leaves out a match that begins or ends inside a character.
QStringList wholeCharacterMatches(const Regex& regex, const QString& text)
{
    const std::vector<RegexMatch> matches = regex.matches(text);
    if (matches.empty())
        return {};
    std::vector<qsizetype> boundaries{0};
    for (const QString& character : text::graphemes(text))
        boundaries.push_back(boundaries.back() + character.size());

    QStringList found;
    for (const RegexMatch& match : matches) {
        if (std::ranges::binary_search(boundaries, match.start) && std::ranges::binary_search(boundaries, match.end))
            found.append(match.groups.first());
    }
    return found;
}

} // namespace

QStringList regexMatches(const QString& pattern, const QString& text)
{
    try {
        return wholeCharacterMatches(Regex(pattern), text);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

bool isLearnCandidate(const QString& term)
{
    const QStringList characters = text::graphemes(term);
    if (characters.size() < shortestTerm || characters.size() > longestTerm)
        return false;
    if (isStopWord(term) || std::ranges::all_of(characters, isNumber))
        return false;
    return std::ranges::any_of(characters, isUpperCase) || std::ranges::any_of(characters, isNumber)
        || term.contains(u'.');
}

QStringList extractLearnCandidates(const QString& text, int limit)
{
    static const Regex outerPunctuation(R"(^[^\p{L}\p{M}\p{N}]+|[^\p{L}\p{M}\p{N}]+$)");
    const QString spaced = text.simplified();

    QStringList candidates;
    QSet<QString> seen;
    for (const Regex& pattern : learnCandidatePatterns()) {
        for (const QString& match : wholeCharacterMatches(pattern, spaced)) {
            if (candidates.size() >= limit)
                return candidates;
            const QString term = outerPunctuation.replaceAll(match, "");
            if (!isLearnCandidate(term) || seen.contains(term.toLower()))
                continue;
            seen.insert(term.toLower());
            candidates.append(term);
        }
    }
    return candidates;
}

} // namespace tavelin
