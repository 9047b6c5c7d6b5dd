/*
 * Exercises the app pane: permission rows, the access mode, and the lists of applications and
 * domains. The fakes for the desktop decide what is missing, granted or startable; the tests press
 * the pane's controls and then look at the window, at the opened system panes and at the access
 * list in the store. Replies that arrive later are awaited with settle() or waitUntil().
 */
#include "SettingsFixture.h"

#include <QTest>

namespace tavelin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct AppPaneTest : SettingsFixture {
    AppPaneTest()
    {
        // Saved before the pane opens, so the tests that compare the whole list afterwards know
        // that nothing else is in it.
        store.saveAccessList({});
        open(SettingsPane::app);
    }
};

TEST_F(AppPaneTest, AMissingPermissionIsOfferedUntilItIsGranted)
{
    desktop.permissions.missing = {SystemPermission::accessibility, SystemPermission::screenRecording};
    model.refreshOnShow();
    // count() matches whole texts, so the "Allow ..." buttons do not add to it. One row is allowed
    // now, and granting the two missing ones makes three.
    EXPECT_EQ(visibleTexts(window()).count("Allowed"), 1);
    EXPECT_TRUE(shows("Connected"));

    // The fake refuses requests until grantsRequests is set, so the button has to stay.
    press("Allow Screen Recording");
    EXPECT_TRUE(findButton(window(), "Allow Screen Recording")) << "it was refused";

    desktop.permissions.grantsRequests = true;
    press("Allow Screen Recording");
    press("Allow Accessibility");
    EXPECT_EQ(visibleTexts(window()).count("Allowed"), 3);

    // A snapshot that does not know a kind counts it as not granted.
    model.permissions.advancedPermissionSnapshot.set({});
    EXPECT_TRUE(findButton(window(), "Allow Screen Recording"));
}

TEST_F(AppPaneTest, AMissingMicrophoneIsCalledSoAndItsButtonOpensTheSoundSettingsOrSaysThatNoneOpens)
{
    desktop.permissions.missing = {SystemPermission::microphone};
    model.refreshOnShow();
    EXPECT_TRUE(shows("No microphone connected"));
    EXPECT_FALSE(findButton(window(), "Allow Microphone"));

    press("Sound Settings Microphone");
    settle();
    EXPECT_THAT(desktop.workspace.openedPanes, ElementsAre(SystemSettingsPane::microphone));
    const QString noTool = "No sound settings tool can be opened here. Plug in a microphone directly.";
    // The message may be part of a longer text, which shows() would not match, so the texts are
    // joined and searched.
    EXPECT_FALSE(visibleTexts(window()).join('\n').contains(noTool));

    desktop.workspace.canStartPrograms = false;
    press("Sound Settings Microphone");
    EXPECT_TRUE(waitUntil([&] { return visibleTexts(window()).join('\n').contains(noTool); }));

    // No refresh follows, so the row still has its button. The press itself has to notice the
    // microphone and drop the old message.
    desktop.permissions.missing.clear();
    press("Sound Settings Microphone");
    EXPECT_TRUE(waitUntil([&] { return shows("Connected"); }));
    EXPECT_FALSE(visibleTexts(window()).join('\n').contains(noTool)) << "nothing is left to plug in";
    EXPECT_EQ(desktop.workspace.openedPanes.size(), 2U) << "a microphone that is there needs no settings";
}

TEST_F(AppPaneTest, StoresTheModeAndThePasswordRule)
{
    choose("Mode", "Allow only listed");
    press("Skip Password Fields");
    // The inner parentheses keep the commas of the initialiser from splitting the macro's
    // arguments.
    EXPECT_EQ(store.loadAccessList(),
              (DictationAccessList{.mode = DictationAccessList::Mode::allowlist, .blockSecureFields = false}));
    EXPECT_TRUE(shows("Voice input works only in listed apps/sites; empty list allows all."));
}

TEST_F(AppPaneTest, AddsRunningAndInstalledApplicationsAndRemovesThem)
{
    desktop.workspace.running = {{.application = {"org.example.chat", "Chat"}}};
    desktop.workspace.installed["/applications/mail.desktop"] = {"org.example.mail", "Mail"};
    choose("Running…", "Chat");
    press("Browse…");
    fileDialogs.choose("/applications/mail.desktop");
    EXPECT_TRUE(shows("org.example.chat") && shows("org.example.mail"));

    press("Remove from list: Chat");
    EXPECT_FALSE(shows("org.example.chat"));
    EXPECT_THAT(store.loadAccessList().apps, ElementsAre(testing::Field(&DictationAccessRule::displayName, "Mail")));
}

TEST_F(AppPaneTest, AddsADomainOrSaysWhyNot)
{
    const QString complaint = "Enter a valid domain, e.g. wikipedia.org";
    // A QPointer turns null when its widget is destroyed, which shows whether adding a row rebuilt
    // the field.
    const QPointer<QLineEdit> field = findField(window(), "example.com");
    typeInto(window(), "example.com", "bank");
    press("Add");
    EXPECT_TRUE(shows(complaint));
    // A refused entry stays in the field so that it can be corrected.
    EXPECT_EQ(field->text(), "bank");

    typeInto(window(), "example.com", "HTTPS://www.Bank.test:8443/login");
    EXPECT_FALSE(shows(complaint));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(shows("bank.test"));
    ASSERT_TRUE(field) << "the field survives the new row";
    EXPECT_EQ(field->text(), "");

    press("Remove from list: bank.test");
    EXPECT_THAT(store.loadAccessList().domains, IsEmpty());
}

} // namespace
} // namespace tavelin::test
