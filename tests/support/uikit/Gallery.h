// Pictures for a person to look at. Tests in a suite named `Gallery` are run by scripts/gallery.
#pragma once

#include "model/L10n.h"
#include "support/model/ScopedLocale.h"
#include "support/uikit/Views.h"

namespace tavelin::test {

/// Runs it in Chinese, then in English, and puts the language back.
inline void inBothLanguages(const Callback<>& run)
{
    for (const L10n::AppLocale locale : allCases<L10n::AppLocale>()) {
        const ScopedLocale language(locale);
        run();
    }
}

/// Writes <name>-zh.png and <name>-zh@2x.png, or the same with "en".
inline void addToGallery(QWidget& widget, const QString& name)
{
    const QString stem = name + (L10n::isEnglish() ? "-en" : "-zh");
    screenshot(widget, stem, 1);
    screenshot(widget, stem + "@2x", 2);
}

} // namespace tavelin::test
