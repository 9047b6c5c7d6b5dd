/*
 * Tests the settings page as a whole and its shortcuts, language and help panes. The tests act
 * through the visible controls and then compare two sides: what the store now holds and what the
 * window shows. Others measure widgets, because scrolling, fading and spacing depend on the
 * window's size. The aliases give one fixture several suite names.
 */
#include "SettingsFixture.h"
#include "base/Format.h"
#include "settings/SettingsOverviewGrid.h"
#include "settings/SettingsParts.h"
#include "settings/ShortcutsPane.h"
#include "support/uikit/Gallery.h"
#include "uikit/Builder.h"
#include "uikit/Node.h"
#include "uikit/ScrollView.h"

#include <QScrollArea>
#include <QScrollBar>

namespace tavelin::test {
namespace {

using testing::ElementsAre;

using SettingsViewTest = SettingsFixture;
using ShortcutsPaneTest = SettingsFixture;
using LanguagePaneTest = SettingsFixture;
using SettingsGallery = SettingsFixture;

TEST_F(SettingsViewTest, FollowsItsTabsAndTheModel)
{
    open(SettingsPane::shortcuts);
    press("Audio");
    EXPECT_EQ(model.selectedSettingsPane(), SettingsPane::audio);
    EXPECT_TRUE(shows("Interaction Sounds") && !shows("Hands-free Mode"));

    // The other direction: here the model changes first, and the tabs must follow with a single
    // one checked.
    model.selectSettingsPane(SettingsPane::help);
    EXPECT_TRUE(shows("Contact us"));
    EXPECT_TRUE(findButton(window(), "Help")->isChecked());
    EXPECT_FALSE(findButton(window(), "Audio")->isChecked());
}

TEST_F(SettingsViewTest, AMenuNamedAfterItsRowTellsAScreenReaderItsChoice)
{
    open(SettingsPane::shortcuts);
    EXPECT_EQ(findButton(window(), "Paste Last Result")->accessibleDescription(), "Ctrl + Super + V");

    open(SettingsPane::language);
    press("Default style");
    // The menu item carries an explanation after the dot, but the description read aloud is only
    // the name, "Email".
    pickMenuItem("Email · More formal for email and documents");
    EXPECT_EQ(findButton(window(), "Default style")->accessibleDescription(), "Email");
}

TEST_F(SettingsViewTest, EachSwitchStoresItsOwnPreferenceAndShowsIt)
{
    const std::tuple<SettingsPane, QString, bool UserPreferences::*> switches[] = {
        {SettingsPane::language, "Cloud smart organization", &UserPreferences::cloudAIEnabled},
        {SettingsPane::audio, "Interaction Sounds", &UserPreferences::interactionSoundsEnabled},
        {SettingsPane::app, "Launch at Login", &UserPreferences::launchAtLogin},
        {SettingsPane::app, "Lower Other Apps During Dictation", &UserPreferences::muteAudioWhenDictating},
        {SettingsPane::app, "Show Desktop Hints After Completion", &UserPreferences::desktopHUDHintsEnabled},
        {SettingsPane::about, "Check for updates daily", &UserPreferences::automaticUpdateChecksEnabled},
    };
    for (const auto& [pane, name, flag] : switches) {
        SCOPED_TRACE(qPrintable(name));
        // Opened in every round, since the switches are spread over four panes.
        open(pane);
        // A copy of all preferences with one flag flipped is compared as a whole, so a switch that
        // also changes another preference fails.
        UserPreferences expected = store.preferences();
        expected.*flag = !(expected.*flag);
        press(name);
        ASSERT_EQ(store.preferences(), expected);
        EXPECT_EQ(findButton(window(), name)->isChecked(), expected.*flag);
    }
}

TEST(SettingsAdaptiveContent, IsANarrowColumnThatScrollsOnlyWhenTooTall)
{
    const View pane = Rectangle(Qt::black).height(300);
    const auto window = showView(SettingsAdaptiveContent(pane), {900, 300});
    // The pane is as tall as the window at first, 300 in 300, so there must be nothing to scroll.
    const QScrollBar& bar = *window->findChild<QScrollArea*>()->verticalScrollBar();
    EXPECT_EQ(pane.node()->frame().width(), 680);
    EXPECT_EQ(bar.maximum(), 0);

    window->resize(900, 290);
    // The pane is now 10 too tall, and 16 more appear once it scrolls. At 300 that extra 16 was
    // not there, or the bar would have had a range already.
    EXPECT_TRUE(waitUntil([&] { return bar.maximum() == 10 + 16; })) << bar.maximum();
}

TEST_F(SettingsViewTest, TheHelpPaneEndsInSightOrFadesWhereThePageCutsIt)
{
    for (const L10n::AppLocale locale : allCases<L10n::AppLocale>()) {
        useLanguage(locale);
        for (const QSize size : {defaultSize, smallestSize}) {
            SCOPED_TRACE(qPrintable(format("{} {}", rawValue(locale), size.height())));
            open(SettingsPane::help, size);
            QWidget* const link = findText(window(), L10n::text("联系我们", "Contact us"));
            ASSERT_TRUE(link);
            // Climbs from the link to the scroll area around it. The area's viewport lies on that
            // path, which mapTo() below requires.
            QWidget* area = link;
            while (area && !qobject_cast<QScrollArea*>(area))
                area = area->parentWidget();
            ASSERT_TRUE(area);
            QWidget& viewport = *static_cast<QScrollArea*>(area)->viewport();
            // May be null when the area has no fade, hence the checks before isVisible().
            const auto* fade = area->findChild<QWidget*>(edgeFadeName);
            // Worked out anew at each call, because scrolling moves the link within the viewport.
            const auto place = [&] { return QRect(link->mapTo(&viewport, QPoint()), link->size()); };

            // True only when the edge runs through the link. A link wholly in sight or wholly
            // below the edge asks nothing of the fade at this point.
            if (place().intersects(viewport.rect()) && !viewport.rect().contains(place())) {
                EXPECT_TRUE(fade && fade->isVisible()) << "cut off by the foot of the page";
                // The cut link must begin inside the fade's strip at the bottom; otherwise its
                // upper part would look complete and sharp while the rest is missing.
                EXPECT_GE(place().top(), viewport.height() - scrollEdgeFadeLength) << "cut off above the fade";
            }
            QScrollBar& bar = *static_cast<QScrollArea*>(area)->verticalScrollBar();
            // At the end of the scroll range the link must be whole and the fade gone, whatever
            // the first position was.
            bar.setValue(bar.maximum());
            EXPECT_TRUE(viewport.rect().contains(place())) << "the wheel reaches it";
            EXPECT_FALSE(fade && fade->isVisible()) << "nothing more below";
        }
    }
}

TEST(SettingsOverviewGrid, ShowsTitlesAndValuesOnly)
{
    const auto window = showView(SettingsOverviewGrid(makePersonalizationOverviewItems({}, false)), {400, -1});
    // The list is exact, so any further text in the grid would fail. No language is chosen in this
    // test, and the texts are expected in Chinese.
    EXPECT_THAT(visibleTexts(*window), ElementsAre("状态", "已暂停", "样本", "0 个"));
}

TEST_F(ShortcutsPaneTest, EachRowSetsAndTurnsOffItsOwnAction)
{
    // Row name, action, the preset's title in the menu, and the key caps the row then shows. The
    // title and the caps can differ in case, as "Space" and "space" do.
    const std::tuple<QString, ShortcutAction, QString, QStringList> rows[] = {
        {"Hands-free Mode", ShortcutAction::handsFree, "Left Alt + Shift", {"Left Alt", "Shift"}},
        {"Voice Question / Edit Selection",
         ShortcutAction::askAnything,
         "Ctrl + Alt + Space",
         {"Ctrl", "Alt", "space"}},
        {"Speak in English", ShortcutAction::speakEnglish, "Alt + Super + E", {"Alt", "Super", "E"}},
        {"Translate Selection", ShortcutAction::translateSelection, "Right Ctrl + Shift", {"Right Ctrl", "Shift"}},
        {"Screenshot Translate", ShortcutAction::screenshotTranslate, "Ctrl + Shift + T", {"Ctrl", "Shift", "T"}},
        {"Paste Last Result", ShortcutAction::pasteLast, "Ctrl + Alt + V", {"Ctrl", "Alt", "V"}},
    };
    // Loads the choices from the store at each call, so it tells what was saved and not what the
    // row displays.
    const auto isBound = [&](ShortcutAction action) {
        return std::ranges::count(shortcutBindings(store.loadGlobalShortcutChoices()), action,
                                  &ShortcutBinding::action);
    };
    open(SettingsPane::shortcuts);
    for (const auto& [row, action, preset, keys] : rows) {
        SCOPED_TRACE(qPrintable(row));
        // Turning the action off first means that the binding found afterwards can only come from
        // the preset. The menu calls this "Close", the row "Disabled".
        choose(row, "Close");
        EXPECT_THAT(textsOn(row), ElementsAre("Disabled"));
        EXPECT_FALSE(isBound(action));

        choose(row, preset);
        EXPECT_EQ(textsOn(row), keys);
        EXPECT_TRUE(isBound(action));
    }
    EXPECT_THAT(menuOf("Hands-free Mode"), ElementsAre("Right Ctrl", "Left Alt + Shift", "Right Alt + Shift", "Close"));
}

TEST_F(ShortcutsPaneTest, ShowsARecordedCombinationEvenWithThePlusKey)
{
    // The key's own name is the sign that joins the parts of a title such as "Ctrl + Super + V".
    // Splitting such a title at the plus would lose this key.
    store.saveGlobalShortcutChoices({.pasteLast = {.custom = RecordedShortcut{69, 0x140000, "+"}}});
    open(SettingsPane::shortcuts);
    EXPECT_THAT(textsOn("Paste Last Result"), ElementsAre("Ctrl", "Super", "+"));
}

TEST_F(ShortcutsPaneTest, SpreadsOutWithTheWindowAndStaysInsideIt)
{
    // The middle values lie halfway between the outer ones, as (8 + 18.8) / 2 = 13.4 and (18 +
    // 24.3) / 2 = 21.15. The height 470 is well below the middle of 300 and 900, though, so the
    // spacing does not grow evenly up to 900.
    for (const auto& [height, row, pane, section] :
         {std::array{300.0, 8.0, 18.0, 4.0}, {470, 13.4, 21.15, 5.8}, {900, 18.8, 24.3, 7.6}}) {
        const auto metrics = ShortcutsPaneMetrics::forHeight(height);
        EXPECT_DOUBLE_EQ(metrics.rowPadding, row);
        EXPECT_DOUBLE_EQ(metrics.paneSpacing, pane);
        EXPECT_DOUBLE_EQ(metrics.sectionSpacing, section);
    }

    open(SettingsPane::shortcuts, smallestSize);
    const QPointer<QWidget> last = findText(window(), "Insert the most recent organized result at the cursor.");
    // Returns 0 once the widget is gone. Both waits below then fail, so they also prove that the
    // text was moved and not built again.
    const auto bottom = [&] { return last ? last->mapTo(&window(), last->rect().bottomLeft()).y() : 0; };
    const int tightBottom = bottom();
    // The last line has to end at 600 - 12 - 16 = 572 or higher.
    EXPECT_LE(tightBottom, smallestSize.height() - 12 - 16);
    // Going offline brings a banner, and the text may shift by at most one pixel.
    setOnline(false);
    EXPECT_TRUE(waitUntil([&] { return std::abs(bottom() - tightBottom) <= 1; })) << "under a banner too";
    window().resize(880, 800);
    // The window gained 200 in height, and more than 50 of it must reach the last row.
    EXPECT_TRUE(waitUntil([&] { return bottom() > tightBottom + 50; })) << "the same widget moves down";
}

TEST_F(LanguagePaneTest, TheInterfaceLanguageChangesThePageAtOnce)
{
    open(SettingsPane::language);
    EXPECT_THAT(menuOf("Interface language"), ElementsAre("English", "Simplified Chinese"));
    // The page is not opened again after this, so the Chinese texts below must come from the
    // window that is already there.
    choose("Interface language", "Simplified Chinese");

    EXPECT_EQ(store.preferences().interfaceLanguage, "简体中文");
    EXPECT_TRUE(shows("设置") && shows("快捷键") && !shows("Settings"));
    // The row itself has a new name now, and its menu puts the Chinese entry first.
    EXPECT_THAT(menuOf("界面语言"), ElementsAre("简体中文 / Chinese Simplified", "English / 英文"));
}

TEST_F(LanguagePaneTest, StoresAndShowsEachChoice)
{
    open(SettingsPane::language);
    choose("Output language", "Traditional Chinese");
    choose("Translation target", "English");
    choose("Default style", "Email · More formal for email and documents");

    // The store keeps the Chinese names whatever language the interface has, so "English" on the
    // page is "英文" here.
    EXPECT_EQ(store.preferences().languageVariant, "繁体中文");
    EXPECT_EQ(store.preferences().targetLanguage, "英文");
    EXPECT_EQ(store.preferences().rewriteMode, RewriteMode::professionalEmail);
    EXPECT_THAT(textsOn("Output language") + textsOn("Translation target") + textsOn("Default style"),
                ElementsAre("Traditional Chinese", "English", "Email"));
    EXPECT_THAT(menuOf("Output language"), ElementsAre("Traditional Chinese", "Simplified Chinese", "English"));
}

TEST_F(SettingsGallery, Panes)
{
    // A missing permission and a filled access list give the app pane something to picture besides
    // its empty state.
    desktop.permissions.missing = {SystemPermission::screenRecording};
    store.saveAccessList({.apps = {{.bundleID = "org.example.Chat", .displayName = "Chat"}}, .domains = {"bank.test"}});
    for (const L10n::AppLocale locale : allCases<L10n::AppLocale>()) {
        useLanguage(locale);
        for (const SettingsPane pane : allCases<SettingsPane>()) {
            open(pane);
            addToGallery(window(), "settings-" + rawValue(pane));
            open(pane, smallestSize);
            addToGallery(window(), "settings-small-" + rawValue(pane));
        }
        // Tall enough to try to get the app pane into one picture, beyond what the usual sizes
        // show.
        open(SettingsPane::app, {880, 1300});
        addToGallery(window(), "settings-whole-app");
    }
}

} // namespace
} // namespace tavelin::test
