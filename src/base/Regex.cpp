/*
 * Compiles a pattern once with ICU and makes a new matcher for each search. The matcher holds the
 * state of a search and the pattern does not, which is what lets threads share a Regex. The
 * searches go through Compiled::find, with a limit of one where a single match is enough, while
 * replaceAll drives its own matcher. ICU reports failures through a status, which only the
 * constructor turns into an exception.
 */
#include "base/Regex.h"

#include "base/Icu.h"

#include <unicode/regex.h>

#include <limits>
#include <stdexcept>

namespace tavelin {

struct Regex::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;

    std::vector<RegexMatch> find(QStringView text, std::size_t limit) const
    {
        UErrorCode status = U_ZERO_ERROR;
        // Needs a name of its own: the matcher refers to this string instead of copying it, so a
        // temporary would be gone before the first find. The string in turn borrows the characters
        // of the caller's text.
        const icu::UnicodeString input = icuView(text);
        const std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
        std::vector<RegexMatch> found;
        // The limit is tested first, so a limit of 1 does not search on after its match. For "a+"
        // in "aabaa" the matches are 0 to 2 and 3 to 5, the end being exclusive.
        while (found.size() < limit && matcher->find(status)) {
            RegexMatch match{.start = matcher->start(status), .end = matcher->end(status)};
            // groupCount leaves out group 0, the whole match, hence the <=: "(a)(b)" gives three
            // entries.
            for (int32_t group = 0; group <= matcher->groupCount(); ++group)
                match.groups.append(fromIcu(matcher->group(group, status)));
            found.push_back(std::move(match));
        }
        return found;
    }
};

Regex::Regex(const QString& pattern, Case sensitivity)
{
    UErrorCode status = U_ZERO_ERROR;
    const uint32_t flags = sensitivity == Case::insensitive ? UREGEX_CASE_INSENSITIVE : 0;
    // This constructor copies the characters, unlike icuView.
    const icu::UnicodeString source(QStringView(pattern).utf16(), static_cast<int32_t>(pattern.size()));
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(source, flags, status));
    // Has to come before the pattern is stored, because the other methods use it without a check.
    if (U_FAILURE(status))
        throw std::invalid_argument("malformed pattern " + pattern.toStdString() + ": " + u_errorName(status));
    m_compiled = std::make_shared<Compiled>(Compiled{std::move(compiled)});
}

// Puts a backslash before each character with a meaning in patterns, so "a.b" becomes "a\.b" and
// matches only itself. Some, like "-" and "&", matter just inside brackets, so the result can be
// used there too.
QString Regex::escaped(QStringView literal)
{
    constexpr QStringView special = uR"(\^$.|?*+()[]{}-&#/)";
    QString result;
    for (const QChar unit : literal) {
        if (special.contains(unit))
            result.append(u'\\');
        result.append(unit);
    }
    return result;
}

bool Regex::isFoundIn(QStringView text) const
{
    return firstMatch(text).has_value();
}

std::optional<RegexMatch> Regex::firstMatch(QStringView text) const
{
    std::vector<RegexMatch> found = m_compiled->find(text, 1);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

std::vector<RegexMatch> Regex::matches(QStringView text) const
{
    return m_compiled->find(text, std::numeric_limits<std::size_t>::max());
}

QString Regex::replaceAll(QStringView text, const QString& replacement) const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input = icuView(text);
    const std::unique_ptr<icu::RegexMatcher> matcher(m_compiled->pattern->matcher(input, status));
    const icu::UnicodeString replaced = matcher->replaceAll(icuView(replacement), status);
    // ICU gives up on a text that exhausts its backtracking stack; the text must not be lost then.
    return U_SUCCESS(status) ? fromIcu(replaced) : text.toString();
}

} // namespace tavelin
