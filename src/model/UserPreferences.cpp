/*
 * Brings language settings to canonical forms and settles one variant per group, starting from the
 * defaults and overriding them where a better source names an offered language.
 */
#include "model/UserPreferences.h"

namespace tavelin {

LanguageVariants UserPreferences::normalizedLanguageVariants(const std::optional<LanguageVariants>& stored,
                                                             const QString& outputLanguage)
{
    LanguageVariants variants = LanguageVariantPreferenceGroup::defaultVariants();
    for (const LanguageVariantPreferenceGroup& group : LanguageVariantPreferenceGroup::all()) {
        const auto chooseIfOffered = [&](const QString& language) {
            // A language that the group does not offer leaves the earlier choice standing, so
            // outdated stored values do no harm.
            if (const QString canonical = canonicalOutputLanguage(language); group.options.contains(canonical))
                variants[group.id] = canonical;
        };
        // The order sets the precedence: the stored choice comes last and so overrides the output
        // language.
        chooseIfOffered(outputLanguage);
        if (stored && stored->contains(group.id))
            chooseIfOffered(stored->at(group.id));
    }
    return variants;
}

LanguageVariants UserPreferences::impliedLanguageVariants() const
{
    return normalizedLanguageVariants(std::nullopt, languageVariant);
}

void UserPreferences::normalize()
{
    targetLanguage = canonicalOutputLanguage(targetLanguage);
    languageVariant = canonicalOutputLanguage(languageVariant);
    preferredLanguageVariants = normalizedLanguageVariants(preferredLanguageVariants, languageVariant);
    selectedOutputLanguages = normalizedOutputLanguages(selectedOutputLanguages);
}

} // namespace tavelin
