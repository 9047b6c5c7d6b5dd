/*
 * Classifies text by counting UTF-16 units in fixed script ranges, and picks or joins display
 * strings.
 */
#include "model/TextHelpers.h"

#include "base/Text.h"

#include <algorithm>

namespace tavelin {

std::optional<QString> detectLanguageLabel(const QString& first, const QString& second)
{
    constexpr double smallestMixedShare = 0.18;
    const QString both = first + second;
    const auto count = [&](char16_t lowest, char16_t highest) {
        return std::ranges::count_if(both,
                                     [=](QChar unit) { return unit.unicode() >= lowest && unit.unicode() <= highest; });
    };

    // Kana is tested before Han because Japanese text usually holds Han characters too; a single
    // kana decides.
    if (const auto kana = count(0x3040, 0x30FF); kana > 0)
        return "日文";
    if (const auto hangul = count(0xAC00, 0xD7AF); hangul > 0)
        return "韩文";
    const auto han = count(0x4E00, 0x9FFF);
    const auto latin = count(u'A', u'Z') + count(u'a', u'z');
    if (han + latin == 0)
        return std::nullopt;
    // 20 Han and 80 Latin letters give 0.20, which is mixed; 10 and 90 give 0.10, which is
    // English. Equal counts give 0.5, so no tie reaches the last line.
    if (static_cast<double>(std::min(han, latin)) / static_cast<double>(han + latin) >= smallestMixedShare)
        return "中英混合";
    return han < latin ? "英文" : "中文";
}

QString preferredNonBlank(const QString& first, const QString& second)
{
    return (text::isBlank(second) ? first : second).trimmed();
}

QString joinDistinctDetail(const QString& text, const std::optional<QString>& detail)
{
    if (!detail || detail->isEmpty() || *detail == text)
        return text;
    return text + " · " + *detail;
}

} // namespace tavelin
