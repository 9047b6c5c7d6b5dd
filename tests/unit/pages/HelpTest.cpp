/*
 * Checks the help list at two levels. Search strings go straight to filteredHelpItems, and the
 * settings page is driven by typing and clicking, with the results read from the buttons, the
 * clipboard, the opened addresses and the link state of the model.
 */
#include "pages/HelpItem.h"
#include "support/pages/PagesFixture.h"

namespace tavelin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct HelpPage : testing::Test, PagesFixture {
    HelpPage() { useLanguage(L10n::AppLocale::enUS); }
};

TEST_F(HelpPage, SearchesTitlesAndHintsAsTheyAreShown)
{
    const auto found = [](const QString& search) {
        QStringList ids;
        for (const HelpItem& item : filteredHelpItems(search))
            ids.append(item.id);
        return ids;
    };
    EXPECT_EQ(found("  ").size(), 6);
    EXPECT_THAT(found("CTRL"), ElementsAre("quickstart"));
    // "CTRL" finds this item through its shown text, whatever the case, but its id is not
    // searched.
    EXPECT_THAT(found("quickstart"), IsEmpty());
    EXPECT_THAT(found("microphone is connected"), ElementsAre("permissions"));

    QWidget& window = showPage(PanelPage::settings);
    typeInto(window, "Search: how, why, not working...", "sync");
    EXPECT_TRUE(findButton(window, "Plans and Sync"));
    EXPECT_FALSE(findButton(window, "Privacy"));
}

TEST_F(HelpPage, LinksCopyTheirReportsAndOnlyTheReleaseNotesOpen)
{
    QWidget& window = showPage(PanelPage::settings);
    click(window, "Export diagnostics");
    EXPECT_EQ(desktop.clipboard.text(), model.diagnosticsReportText());
    click(window, "Contact us");
    EXPECT_EQ(desktop.workspace.opened.at(0).path(), "/feedback");

    click(window, "Quick Start");
    // Quick Start leaves the link state empty, so the value read after the next click can only
    // come from Release Notes.
    EXPECT_FALSE(model.links.externalWebLink());
    click(window, "Release Notes");
    EXPECT_EQ(model.links.externalWebLink().value().url.path(), "/releases");
}

} // namespace
} // namespace tavelin::test
