#include "desktop/WordSpacing.h"

#include "base/Text.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace tavelin {

namespace {

/// The base of a grapheme: its marks and joined symbols belong to it.
char32_t baseOf(QStringView grapheme)
{
    const QList<uint> codePoints = grapheme.toUcs4();
    return codePoints.isEmpty() ? 0 : codePoints.first();
}

bool isOfSpacedScript(char32_t character)
{
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(character), &error);
    if (U_FAILURE(error))
        return false;
    if (script != USCRIPT_COMMON && script != USCRIPT_INHERITED)
        return !uscript_breaksBetweenLetters(script);
    // Digits and punctuation are shared by all scripts; their wide forms, such as the ideographic full stop, are those
    // of text written without spaces.
    const auto width =
        static_cast<UEastAsianWidth>(u_getIntPropertyValue(static_cast<UChar32>(character), UCHAR_EAST_ASIAN_WIDTH));
    return width != U_EA_WIDE && width != U_EA_FULLWIDTH;
}

bool isLetterOrDigit(char32_t character)
{
    return u_isalnum(static_cast<UChar32>(character));
}

bool isStraightQuote(char32_t character)
{
    return character == U'"' || character == U'\'';
}

bool isClosingPunctuation(char32_t character)
{
    const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(character)));
    // The ellipsis ends a sentence as a full stop does.
    return type == U_END_PUNCTUATION || type == U_FINAL_PUNCTUATION
        || u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_TERMINAL_PUNCTUATION) || character == U'…';
}

/// Punctuation belongs to the text that it follows: after Chinese even a narrow quote or exclamation mark is followed
/// by no space.
bool followsUnspacedText(char32_t previous)
{
    return (isLetterOrDigit(previous) || u_ispunct(static_cast<UChar32>(previous))) && !isOfSpacedScript(previous);
}

/// Whether the first `count` graphemes end in a word. A straight quote looks the same whether it opens or closes: it
/// closes what it follows, a quote that closes included, and at the start of a line, after a space or after opening
/// punctuation it opens what comes next, which must join it.
bool endsWord(const QStringList& graphemes, qsizetype count)
{
    if (count == 0)
        return false;
    const char32_t character = baseOf(graphemes[count - 1]);
    if (isLetterOrDigit(character))
        return true;
    if (count >= 2 && followsUnspacedText(baseOf(graphemes[count - 2])))
        return false;
    return isStraightQuote(character) ? endsWord(graphemes, count - 1) : isClosingPunctuation(character);
}

} // namespace

bool needsSpaceBefore(QStringView text, QStringView beforeCaret)
{
    const QStringList graphemes = text::graphemes(text::suffix(beforeCaret, graphemesBeforeCaret));
    const char32_t last = baseOf(text::suffix(beforeCaret, 1));
    const char32_t first = baseOf(text::prefix(text, 1));
    return isLetterOrDigit(first) && isOfSpacedScript(first) && endsWord(graphemes, graphemes.size())
        && isOfSpacedScript(last);
}

} // namespace tavelin
