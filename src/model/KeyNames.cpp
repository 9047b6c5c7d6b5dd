#include "model/KeyNames.h"

#include "base/Regex.h"
#include "model/L10n.h"

#include <algorithm>
#include <iterator>

namespace tavelin {

namespace {

// Not `\b`: a key name may stand directly against Chinese characters.
Regex wholeWord(const QString& word)
{
    return Regex("(?<![A-Za-z0-9])" + word + "(?![A-Za-z0-9])");
}

} // namespace

QString withPlatformKeyNames(QString text)
{
    static const Regex fn = wholeWord("Fn");
    static const Regex option = wholeWord("Option");
    static const Regex command = wholeWord("Cmd");
    static const Regex han(R"(\p{Han})");
    static const Regex spaceBeforeFn(R"((?<=\p{Han}) (?=Fn(?![A-Za-z0-9])))");

    // Some texts are Chinese under both interface languages.
    const bool english = L10n::isEnglish() && !han.isFoundIn(text);
    text = spaceBeforeFn.replaceAll(text, "");
    text = fn.replaceAll(text, english ? "Right Ctrl" : "右 Ctrl");
    text = option.replaceAll(text, "Alt");
    text = command.replaceAll(text, "Super");
    return text.replace("⌃", "Ctrl").replace("⌥", "Alt").replace("⌘", "Super").replace("⇧", "Shift");
}

std::vector<RegexMatch> spacedKeyNames(QStringView text)
{
    // A chord begins where a word does, so that a long text without spaces is read through once, not once a letter.
    static const Regex chord(R"((?<!\S)[^\s+]++(?: \+ [^\s+]++)+)");
    static const Regex twoWords(R"((?:Right|右) Ctrl(?![A-Za-z0-9]))");
    std::vector<RegexMatch> names = chord.matches(text);
    std::ranges::move(twoWords.matches(text), std::back_inserter(names));
    return names;
}

} // namespace tavelin
