// The languages that dictation writes in, and the entries of the language menus. A language is stored as its
// Chinese name.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tavelin {

namespace OutputLanguage {
inline constexpr auto simplifiedChinese = "简体中文";
inline constexpr auto traditionalChinese = "繁体中文";
inline constexpr auto english = "英文";
} // namespace OutputLanguage

const QStringList& supportedOutputLanguages();

/// The supported language that a free-form name stands for; simplified Chinese when in doubt.
QString canonicalOutputLanguage(const QString& language);
/// The canonical forms, each once, in the order of the input.
QStringList normalizedOutputLanguages(const QStringList& languages);

/// The chosen language of each variant group, by group id.
using LanguageVariants = std::map<QString, QString>;

struct LanguageVariantPreferenceGroup {
    QString id;
    QString title;
    QString detail;
    QString defaultValue;
    QStringList options;

    static const std::vector<LanguageVariantPreferenceGroup>& all();
    static LanguageVariants defaultVariants();

    bool operator==(const LanguageVariantPreferenceGroup&) const = default;
};

struct LanguageMenuOption {
    QString value;
    QString displayName;
    bool isCurrent = false;

    bool operator==(const LanguageMenuOption&) const = default;
};

using LanguageDisplayNames = std::map<QString, QString>;

const LanguageDisplayNames& outputLanguageDisplayNames();
const LanguageDisplayNames& targetLanguageDisplayNames();

/// The selected value first, then the others in their order, named in the interface language.
std::vector<LanguageMenuOption> orderedLanguageOptions(const QStringList& values, const QString& selected,
                                                       const LanguageDisplayNames& displayNames);

} // namespace tavelin
