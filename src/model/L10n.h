// The interface language, and the ways of getting a text in it. Chinese is the source language.
#pragma once

#include "base/Callback.h"
#include "base/Date.h"
#include "base/Enum.h"

#include <QString>

#include <variant>
#include <vector>

class QObject;

namespace tavelin {

namespace L10n {

enum class AppLocale { zhHans, enUS };
constexpr auto rawValues(AppLocale)
{
    return std::array{"zhHans", "enUS"};
}

/// A binding that reads this, or any text that depends on it, runs again when the language changes.
AppLocale current();
bool isEnglish();
/// The ICU name of the current language, for `formatDate`: "zh_CN" or "en_US".
const char* formatLocale();

/// Main thread only. Bindings always follow a change; the `onDidChange` listeners hear of it only with `notify`.
AppLocale setCurrentLocale(AppLocale locale, bool notify = false);
/// Listens for as long as the owner lives.
void onDidChange(QObject* owner, Callback<AppLocale> listener);

/// The language that the stored `interfaceLanguage` preference stands for.
AppLocale localeForInterfaceLanguage(const QString& interfaceLanguage);

QString text(const QString& chinese, const QString& english);

/// Shared phrases are written once, in Chinese. One that the phrase table lacks stays as it is.
QString englishPhrase(const QString& chinese);
QString localizedPhrase(const QString& chinese);

/// The text of a key such as "common.ok", or the key itself. The arguments fill its "%d", "%@" and "%s" in order.
using FormatArgument = std::variant<qint64, QString>;
QString localizedString(const QString& key, const std::vector<FormatArgument>& arguments = {});

} // namespace L10n

/// The Chinese medium date and time, under both interface languages.
QString mobileAppInterestDateFormatter(Date date);

} // namespace tavelin
