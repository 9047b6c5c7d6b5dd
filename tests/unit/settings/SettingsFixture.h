// The real control-panel window, in English, on a pane of the settings page.
#pragma once

#include "settings/SettingsView.h"
#include "support/panel/PanelFixture.h"
#include "support/uikit/Views.h"
#include "uikit/OrvelDropdown.h"

namespace tavelin::test {

// Shared by the settings tests. open() has to come first, since the other helpers work on the
// window it shows; buttons are addressed by their names.
struct SettingsFixture : testing::Test, PanelFixture {
    static constexpr QSize defaultSize{980, 680};
    static constexpr QSize smallestSize{880, 600};

    SettingsFixture() { useLanguage(L10n::AppLocale::enUS); }

    void open(SettingsPane pane, QSize size = defaultSize)
    {
        // The pane is selected before the panel is shown. Pages other than settings get an empty
        // view, so leaving the page removes the settings view.
        model.selectSettingsPane(pane);
        showPanel([this](PanelPage page) { return page == PanelPage::settings ? SettingsView(model) : View(); },
                  PanelPage::settings, size);
    }

    QWidget& window() { return windowController.value().window(); }
    // Matches a whole text, not a part of one.
    bool shows(const QString& text) { return visibleTexts(window()).contains(text); }
    void press(const QString& button) { click(window(), button); }

    // Empty when there is no such button, so a missing row fails the comparison instead of
    // crashing.
    QStringList textsOn(const QString& name)
    {
        QAbstractButton* button = findButton(window(), name);
        return button ? visibleTexts(*button) : QStringList();
    }

    QStringList menuOf(const QString& button)
    {
        press(button);
        // The titles are read before dismiss(), while the menu is still there.
        QStringList titles = OrvelDropdown::panel() ? buttonNames(*OrvelDropdown::panel()) : QStringList();
        OrvelDropdown::dismiss();
        return titles;
    }

    void choose(const QString& button, const QString& item)
    {
        press(button);
        pickMenuItem(item);
    }
};

} // namespace tavelin::test
