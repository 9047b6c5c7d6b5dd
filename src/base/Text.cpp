#include "base/Text.h"

#include "base/Icu.h"

#include <QStringDecoder>
#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace tavelin::text {
namespace {

using IteratorFactory = icu::BreakIterator* (*)(const icu::Locale&, UErrorCode&);

/// Walks the boundaries of one kind in a text. Building ICU's iterator is slow, so each thread keeps one of each kind.
template <IteratorFactory create>
class BoundaryCursor {
public:
    explicit BoundaryCursor(QStringView text)
        : m_text(icuView(text))
    {
        iterator().setText(m_text);
    }

    icu::BreakIterator* operator->() const { return &iterator(); }
    const icu::UnicodeString& text() const { return m_text; }

private:
    static icu::BreakIterator& iterator()
    {
        thread_local const std::unique_ptr<icu::BreakIterator> instance = [] {
            UErrorCode status = U_ZERO_ERROR;
            return std::unique_ptr<icu::BreakIterator>(create(icu::Locale::getRoot(), status));
        }();
        return *instance;
    }

    icu::UnicodeString m_text;
};

using GraphemeCursor = BoundaryCursor<&icu::BreakIterator::createCharacterInstance>;
using WordCursor = BoundaryCursor<&icu::BreakIterator::createWordInstance>;
using LineCursor = BoundaryCursor<&icu::BreakIterator::createLineInstance>;

/// Written without spaces between words, so that a line may break between any two of its characters.
bool isUnspaced(UChar32 character)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(character, &status);
    return script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA;
}

/// Between two characters of such a script, a break that parts no word, nor leaves one character of a compound on
/// a line of its own as in 快捷|键 or 麦克|风, where the dictionary has the parts but not the whole.
bool partsNoWord(const WordCursor& words, int32_t position)
{
    const icu::UnicodeString& text = words.text();
    if (!isUnspaced(text.char32At(position - 1)) || !isUnspaced(text.char32At(position)))
        return true;
    if (!words->isBoundary(position))
        return false;
    constexpr int32_t shortestWhole = 2;
    const int32_t before = words->preceding(position);
    const int32_t after = words->following(position);
    return text.countChar32(before, position - before) >= shortestWhole
        && text.countChar32(position, after - position) >= shortestWhole;
}

bool isAscii(QStringView text)
{
    return std::ranges::all_of(text, [](QChar unit) { return unit.unicode() < 0x80; });
}

icu::UnicodeString normalized(const icu::UnicodeString& text, const icu::Normalizer2* (*form)(UErrorCode&))
{
    UErrorCode status = U_ZERO_ERROR;
    return form(status)->normalize(text, status);
}

/// More UTF-16 units than that many graphemes of real writing take: stream-safe text puts at most 30 marks on one
/// letter, and the longest emoji sequences take 15 units. Beyond it, one "character" could hold a whole text.
qsizetype usualUnitLimit(qsizetype graphemeCount)
{
    constexpr qsizetype unitsOfALongGrapheme = 32;
    return graphemeCount > std::numeric_limits<qsizetype>::max() / unitsOfALongGrapheme
        ? std::numeric_limits<qsizetype>::max()
        : graphemeCount * unitsOfALongGrapheme;
}

/// The accents of alphabetic scripts. Other combining marks, such as kana voicing, change the word.
bool isDiacritic(QChar unit)
{
    return unit.unicode() >= 0x0300 && unit.unicode() <= 0x036F;
}

} // namespace

bool isBlank(QStringView text)
{
    return text.trimmed().isEmpty();
}

std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    if (!text || isBlank(*text))
        return std::nullopt;
    return text->trimmed();
}

QStringList graphemes(QStringView text)
{
    QStringList result;
    const GraphemeCursor cursor(text);
    for (int32_t start = 0, end = 0; (end = cursor->next()) != icu::BreakIterator::DONE; start = end)
        result.append(text.sliced(start, end - start).toString());
    return result;
}

qsizetype length(QStringView text)
{
    qsizetype count = 0;
    for (const GraphemeCursor cursor(text); cursor->next() != icu::BreakIterator::DONE;)
        ++count;
    return count;
}

QString prefix(QStringView text, qsizetype graphemeCount)
{
    return prefix(text, graphemeCount, usualUnitLimit(graphemeCount));
}

QString prefix(QStringView text, qsizetype graphemeCount, qsizetype unitLimit)
{
    if (graphemeCount >= text.size() && unitLimit >= text.size())
        return text.toString();
    qsizetype end = text.size();
    if (graphemeCount < text.size()) {
        const int32_t boundary =
            GraphemeCursor(text)->next(static_cast<int32_t>(std::max<qsizetype>(graphemeCount, 0)));
        end = boundary == icu::BreakIterator::DONE ? end : boundary;
    }
    if (end > unitLimit) {
        end = std::max<qsizetype>(unitLimit, 0);
        if (end > 0 && text[end].isLowSurrogate() && text[end - 1].isHighSurrogate())
            --end;
    }
    return text.first(end).toString();
}

QString suffix(QStringView text, qsizetype graphemeCount)
{
    return suffix(text, graphemeCount, usualUnitLimit(graphemeCount));
}

QString suffix(QStringView text, qsizetype graphemeCount, qsizetype unitLimit)
{
    if (graphemeCount >= text.size() && unitLimit >= text.size())
        return text.toString();
    qsizetype start = 0;
    if (graphemeCount < text.size()) {
        const GraphemeCursor cursor(text);
        cursor->last();
        const int32_t boundary = cursor->next(-static_cast<int32_t>(std::max<qsizetype>(graphemeCount, 0)));
        start = boundary == icu::BreakIterator::DONE ? start : boundary;
    }
    if (text.size() - start > unitLimit) {
        start = text.size() - std::max<qsizetype>(unitLimit, 0);
        if (start < text.size() && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate())
            ++start;
    }
    return text.sliced(start).toString();
}

std::vector<qsizetype> lineBreaks(QStringView text, UnspacedWords unspacedWords)
{
    const LineCursor lines(text);
    const std::optional<WordCursor> words =
        unspacedWords == UnspacedWords::keptWhole ? std::optional<WordCursor>(text) : std::nullopt;
    std::vector<qsizetype> breaks;
    for (int32_t position = lines->next(); position != icu::BreakIterator::DONE && position < text.size();
         position = lines->next()) {
        if (!words || partsNoWord(*words, position))
            breaks.push_back(position);
    }
    return breaks;
}

QString foldCase(QStringView text)
{
    if (isAscii(text))
        return text.toString().toLower();
    return fromIcu(normalized(icuView(text).foldCase(), &icu::Normalizer2::getNFCInstance));
}

QString foldCaseAndDiacritics(QStringView text)
{
    if (isAscii(text))
        return text.toString().toLower();
    QString bare = fromIcu(normalized(icuView(text).foldCase(), &icu::Normalizer2::getNFDInstance));
    bare.removeIf(isDiacritic);
    return fromIcu(normalized(icuView(bare), &icu::Normalizer2::getNFCInstance));
}

bool equalsIgnoringCase(QStringView a, QStringView b)
{
    return foldCase(a) == foldCase(b);
}

bool containsIgnoringCase(QStringView text, QStringView part)
{
    return foldCase(text).contains(foldCase(part));
}

int collateIgnoringCase(QStringView a, QStringView b)
{
    static const std::unique_ptr<const icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        // Under the C locale ICU would order by code point, with every capital before every small letter.
        const bool isCLocale = icu::Locale::getDefault() == icu::Locale("en_US_POSIX");
        std::unique_ptr<icu::Collator> created(
            icu::Collator::createInstance(isCLocale ? icu::Locale::getRoot() : icu::Locale::getDefault(), status));
        created->setStrength(icu::Collator::SECONDARY);
        return created;
    }();
    UErrorCode status = U_ZERO_ERROR;
    return collator->compare(icuView(a), icuView(b), status);
}

std::optional<QString> fromUtf8(QByteArrayView bytes)
{
    // Stateless, so that a sequence cut off at the end counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

} // namespace tavelin::text
