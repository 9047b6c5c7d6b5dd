#include "model/L10n.h"

#include "base/Observed.h"
#include "base/Regex.h"
#include "base/Text.h"
#include "base/Variant.h"
#include "model/L10nTables.h"

#include <QLocale>
#include <QPointer>

#include <atomic>

namespace tavelin {

namespace L10n {

namespace {

struct Listener {
    QPointer<QObject> owner;
    Callback<AppLocale> callback;
};

struct Language {
    std::atomic<AppLocale> locale = AppLocale::zhHans; // Workers read it when they word an error.
    ChangeSource changes;
    std::vector<Listener> listeners;
};

Language& language()
{
    static Language shared;
    return shared;
}

void tellListeners(AppLocale locale)
{
    // A listener may add or destroy others.
    for (const Listener& listener : std::vector(language().listeners)) {
        if (listener.owner)
            notify(listener.callback, locale);
    }
}

QString filled(const QString& pattern, const std::vector<FormatArgument>& arguments)
{
    static const Regex specifier("%(?:%|l{0,2}d|[@s])");
    // Like printf's "%d", which never groups the digits.
    QLocale locale{QString(formatLocale())};
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString result;
    qsizetype copied = 0;
    auto argument = arguments.begin();
    for (const RegexMatch& found : specifier.matches(pattern)) {
        result += pattern.sliced(copied, found.start - copied);
        copied = found.end;
        if (found.groups.first() == "%%")
            result += u'%';
        else if (argument != arguments.end())
            result += match(
                *argument++, [&](qint64 number) { return locale.toString(number); },
                [](const QString& words) { return words; });
    }
    return result + pattern.sliced(copied);
}

} // namespace

AppLocale current()
{
    language().changes.noteRead();
    return language().locale;
}

bool isEnglish()
{
    return current() == AppLocale::enUS;
}

const char* formatLocale()
{
    return isEnglish() ? "en_US" : "zh_CN";
}

AppLocale setCurrentLocale(AppLocale locale, bool notify)
{
    if (language().locale.exchange(locale) == locale)
        return locale;
    language().changes.noteChange();
    if (notify)
        tellListeners(locale);
    return locale;
}

void onDidChange(QObject* owner, Callback<AppLocale> listener)
{
    std::erase_if(language().listeners, [](const Listener& known) { return known.owner.isNull(); });
    language().listeners.push_back({owner, std::move(listener)});
}

AppLocale localeForInterfaceLanguage(const QString& interfaceLanguage)
{
    return text::equalsIgnoringCase(interfaceLanguage.trimmed(), u"English") ? AppLocale::enUS : AppLocale::zhHans;
}

QString text(const QString& chinese, const QString& english)
{
    return isEnglish() ? english : chinese;
}

QString englishPhrase(const QString& chinese)
{
    return phraseTable().value(chinese, chinese);
}

QString localizedPhrase(const QString& chinese)
{
    return isEnglish() ? englishPhrase(chinese) : chinese;
}

QString localizedString(const QString& key, const std::vector<FormatArgument>& arguments)
{
    const KeyedText found = keyedTable().value(key, {key, key});
    const QString pattern = text(found.chinese, found.english);
    return arguments.empty() ? pattern : filled(pattern, arguments);
}

} // namespace L10n

QString mobileAppInterestDateFormatter(Date date)
{
    return formatDate(date, "zh_CN", DateStyle::medium, DateStyle::medium);
}

} // namespace tavelin
