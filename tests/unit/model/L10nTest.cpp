/*
 * Checks the interface language: how text follows a change of locale, how keys and phrases are
 * looked up, and how language names are mapped and listed. The current locale is shared by the
 * whole process, so tests that need a certain one hold a ScopedLocale while they run. Text without
 * a translation is expected back as it was given.
 */
#include "model/L10n.h"
#include "base/Observed.h"
#include "model/OrvelUIState.h"
#include "model/OutputLanguage.h"
#include "support/common/Testing.h"
#include "support/model/ScopedLocale.h"

namespace tavelin::test {

using L10n::AppLocale;
using testing::ElementsAre;

TEST(L10n, BindingsFollowEveryChangeAndListenersOnlyAnnouncedOnes)
{
    const ScopedLocale chinese(AppLocale::zhHans);
    // Declared outside the block because the callbacks write to them by reference and must not
    // outlive them.
    std::vector<AppLocale> heard;
    QString shown;
    {
        QObject view;
        observe(&view, [&] { shown = titleOf(RewriteMode::professionalEmail); });
        L10n::onDidChange(&view, [&](AppLocale locale) { heard.push_back(locale); });
        EXPECT_EQ(shown, "邮件");

        // The change is not announced, so the binding updates but the listener stays silent.
        L10n::setCurrentLocale(AppLocale::enUS, false);
        settle();
        EXPECT_EQ(shown, "Email");

        // English is already current, so this announcement reports no change and is not heard. The
        // next one is.
        L10n::setCurrentLocale(AppLocale::enUS, true);
        L10n::setCurrentLocale(AppLocale::zhHans, true);
    }
    // The view is gone by now, and its listener must have gone with it.
    L10n::setCurrentLocale(AppLocale::enUS, true);
    EXPECT_THAT(heard, ElementsAre(AppLocale::zhHans));
}

TEST(L10n, LooksUpKeysAndPhrasesAndFallsBackToWhatItWasGiven)
{
    // Expects Chinese without selecting it, so the test relies on that being the locale at its
    // start.
    EXPECT_EQ(L10n::localizedString("quota.remainingSeconds", {42}), "还剩 42 秒");

    const ScopedLocale english(AppLocale::enUS);
    EXPECT_EQ(L10n::localizedString("quota.remainingSeconds", {42}), "42 seconds remaining");
    EXPECT_EQ(L10n::localizedString("quota.remainingSeconds", {12'345}), "12345 seconds remaining");
    EXPECT_EQ(L10n::localizedString("quota.remainingSeconds"), "%d seconds remaining");
    // An unknown key serves as its own format. A "%d" that arrives inside an argument is not
    // expanded again, "%%" becomes "%", and a placeholder left without an argument disappears.
    EXPECT_EQ(L10n::localizedString("%@ is %d%% done%d", {"%d", 5}), "%d is 5% done");
    EXPECT_EQ(L10n::localizedPhrase("清空…"), "Clear...");
    EXPECT_EQ(L10n::localizedPhrase("清空 "), "清空 ");
    // Dates count from the start of 2001, so day 100 falls in April. The Chinese form is expected
    // although the locale is English.
    EXPECT_THAT(mobileAppInterestDateFormatter(Date{24h * 100}).toStdString(), testing::StartsWith("2001年4月"));
}

TEST(L10n, OnlyTheWordEnglishSelectsTheEnglishInterface)
{
    EXPECT_EQ(L10n::localeForInterfaceLanguage(" english\n"), AppLocale::enUS);
    // The first two are accepted as English by canonicalOutputLanguage, but not for the interface.
    for (const char* other : {"英文", "English (US)", ""})
        EXPECT_EQ(L10n::localeForInterfaceLanguage(other), AppLocale::zhHans) << other;
}

TEST(L10n, TitlesHaveTheirEnglishForms)
{
    const ScopedLocale english(AppLocale::enUS);
    // The argument just carries the enum type. Titles are joined in allCases order, so adding or
    // moving an enum value changes the expected string.
    const auto titles = []<class E>(E) {
        QStringList all;
        for (const E value : allCases<E>())
            all.append(titleOf(value));
        return all.join(u'|');
    };
    EXPECT_EQ(titles(HistoryRetention{}), "24 hours|1 week|1 month|Forever|Do not save");
    EXPECT_EQ(titles(SelectedTextAction{}), "Shorten|Expand|Change tone|Translate|Summarize|Explain|Ask|语音编辑");
    EXPECT_EQ(titles(OrvelPermissionKind{}), "Microphone|Accessibility|Input Monitoring|Dictation Shortcut");
    EXPECT_EQ(titles(OrvelAdvancedPermissionKind{}), "Screen Recording|Camera|Bluetooth");
    EXPECT_EQ(titles(VoiceInputSensitivity{}), "Standard|Quiet speech");
    EXPECT_EQ(detailOf(RewriteMode::shortReply), "Compress into a chat-ready reply");
    EXPECT_EQ(titleOf(OrvelModelStatus::Failed{"any"}), "Cloud service unavailable");
    EXPECT_EQ(titleOf(OrvelAuthState::SignedIn{}), "Signed in");
    // An email is shown as it is, even if its text could be looked up as a phrase.
    EXPECT_EQ(titleOf(OrvelAuthState::SignedIn{.email = "帮助"}), "帮助");
}

TEST(OutputLanguage, MapsFreeFormNamesToTheThreeSupportedOnes)
{
    // A mention of English wins over a region, so 台湾英语 is English. Unknown and empty names become
    // simplified Chinese, and so does the English phrase "Traditional Chinese".
    const std::pair<const char*, const char*> cases[] = {
        {" english ", "英文"},        {"EN", "英文"},
        {"English (US)", "英文"},     {"台湾英语", "英文"},
        {"中文（台湾）", "繁体中文"}, {"中文（香港）", "繁体中文"},
        {"繁體中文", "繁体中文"},     {"Traditional Chinese", "简体中文"},
        {"French", "简体中文"},       {"", "简体中文"},
    };
    for (const auto& [name, canonical] : cases)
        EXPECT_EQ(canonicalOutputLanguage(name), canonical) << name;
}

TEST(OutputLanguage, MenusPutTheCurrentChoiceFirst)
{
    const ScopedLocale english(AppLocale::enUS);
    // The choice is trimmed before it is matched, and a label passed in replaces the built-in
    // title.
    EXPECT_THAT(orderedLanguageOptions(supportedOutputLanguages(), " 英文 ", {{"繁体中文", "Hant"}}),
                ElementsAre(LanguageMenuOption{"英文", "English", true},
                            LanguageMenuOption{"简体中文", "Simplified Chinese", false},
                            LanguageMenuOption{"繁体中文", "Hant", false}));
    // A current language that is not on offer is neither added nor selected, and the order stays
    // as given.
    EXPECT_THAT(orderedLanguageOptions({"b", "a"}, "日文", {}),
                ElementsAre(LanguageMenuOption{"b", "b", false}, LanguageMenuOption{"a", "a", false}));
}

} // namespace tavelin::test
