/*
 * Maps free-form language names to the three stored ones and builds the entries of the language
 * menus. Names are first made canonical, so that lists can be compared and freed of duplicates.
 * For a menu, `orderedLanguageOptions` takes stored names, looks up their labels in one of the two
 * display tables and puts the current one first. The tables and lists are built on first use and
 * shared by reference from then on.
 */
#include "model/OutputLanguage.h"

#include "base/Format.h"
#include "base/Text.h"
#include "model/L10n.h"

#include <algorithm>
#include <utility>

namespace tavelin {

using namespace OutputLanguage;

namespace {

/// The Chinese and the English name of each translation target that is not an output language.
constexpr std::pair<const char*, const char*> otherTargetLanguages[] = {
    {"日文", "Japanese"},     {"韩文", "Korean"},         {"法文", "French"},        {"德文", "German"},
    {"西班牙文", "Spanish"},  {"葡萄牙文", "Portuguese"}, {"意大利文", "Italian"},   {"俄文", "Russian"},
    {"阿拉伯文", "Arabic"},   {"印地文", "Hindi"},        {"泰文", "Thai"},          {"越南文", "Vietnamese"},
    {"印尼文", "Indonesian"}, {"马来文", "Malay"},        {"菲律宾文", "Filipino"},  {"土耳其文", "Turkish"},
    {"荷兰文", "Dutch"},      {"波兰文", "Polish"},       {"乌克兰文", "Ukrainian"}, {"捷克文", "Czech"},
    {"瑞典文", "Swedish"},    {"丹麦文", "Danish"},       {"挪威文", "Norwegian"},   {"芬兰文", "Finnish"},
    {"希腊文", "Greek"},      {"希伯来文", "Hebrew"},     {"匈牙利文", "Hungarian"}, {"罗马尼亚文", "Romanian"},
    {"波斯文", "Persian"},    {"孟加拉文", "Bengali"},    {"乌尔都文", "Urdu"},      {"泰米尔文", "Tamil"},
};

} // namespace

const QStringList& supportedOutputLanguages()
{
    static const QStringList languages{simplifiedChinese, traditionalChinese, english};
    return languages;
}

QString canonicalOutputLanguage(const QString& language)
{
    const QString name = language.trimmed();
    // English is tested first, so a name with "英" gives English even if it also contains "香港". The
    // code "en" must be the whole name, because "French" contains those letters too.
    if (text::equalsIgnoringCase(name, u"en") || text::containsIgnoringCase(name, u"English") || name.contains("英"))
        return english;
    if (name.contains("繁") || name.contains("香港") || name.contains("台"))
        return traditionalChinese;
    // An empty name ends here, and so does any other language, such as "日文".
    return simplifiedChinese;
}

QStringList normalizedOutputLanguages(const QStringList& languages)
{
    QStringList canonical;
    for (const QString& language : languages)
        canonical.append(canonicalOutputLanguage(language));
    // This has to follow the conversion, since different spellings become equal only through it:
    // {"English", "台湾", "en"} turns into {英文, 繁体中文, 英文} and then {英文, 繁体中文}. An empty list stays
    // empty; no default is added.
    canonical.removeDuplicates();
    return canonical;
}

const std::vector<LanguageVariantPreferenceGroup>& LanguageVariantPreferenceGroup::all()
{
    // The values follow the order of the struct's fields: id, title, detail, default, options.
    // Each default is also one of its group's options, which a new group should keep to.
    static const std::vector<LanguageVariantPreferenceGroup> groups{
        {"chinese", "中文", "简体中文和繁体中文输出。", simplifiedChinese, {simplifiedChinese, traditionalChinese}},
        {"english", "英文", "英文输出。", english, {english}},
    };
    return groups;
}

LanguageVariants LanguageVariantPreferenceGroup::defaultVariants()
{
    // Gives one entry per group: "chinese" with 简体中文 and "english" with 英文.
    LanguageVariants variants;
    for (const LanguageVariantPreferenceGroup& group : all())
        variants[group.id] = group.defaultValue;
    return variants;
}

const LanguageDisplayNames& outputLanguageDisplayNames()
{
    static const LanguageDisplayNames names{
        {simplifiedChinese, simplifiedChinese}, {traditionalChinese, traditionalChinese}, {english, english}};
    return names;
}

const LanguageDisplayNames& targetLanguageDisplayNames()
{
    // The lambda fills the map once, so it can be const afterwards. It starts from the output
    // languages, whose labels stay in Chinese alone.
    static const LanguageDisplayNames names = [] {
        LanguageDisplayNames all = outputLanguageDisplayNames();
        // The key stays the Chinese name, as that is the stored value; only the label has both:
        // "日文" is shown as "日文 / Japanese".
        for (const auto& [chineseName, englishName] : otherTargetLanguages)
            all[chineseName] = format("{} / {}", chineseName, englishName);
        return all;
    }();
    return names;
}

std::vector<LanguageMenuOption> orderedLanguageOptions(const QStringList& values, const QString& selected,
                                                       const LanguageDisplayNames& displayNames)
{
    // Only the selection is trimmed; the values are compared as they stand.
    const QString current = selected.trimmed();
    std::vector<LanguageMenuOption> options;
    for (const QString& value : values) {
        const auto named = displayNames.find(value);
        // A value without an entry in the table serves as its own label, so it still appears in
        // the menu.
        options.push_back({.value = value,
                           .displayName = L10n::localizedPhrase(named == displayNames.end() ? value : named->second),
                           .isCurrent = value == current});
    }
    // Being stable, this keeps the others in their given order: with 英文 selected, {简体中文, 繁体中文, 英文}
    // becomes {英文, 简体中文, 繁体中文}. If the selection matches no value, the order stays unchanged and
    // no option is current.
    std::ranges::stable_partition(options, &LanguageMenuOption::isCurrent);
    return options;
}

} // namespace tavelin
