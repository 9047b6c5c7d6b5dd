// The wizard with the real permissions, pointer and paste.
#include "support/account/AccountFixture.h"
#include "support/desktop/RealDesktop.h"
#include "support/platform_linux/Pointer.h"

#include <QPlainTextEdit>

namespace tavelin::test {
namespace {

using RealWizard = RealDesktop;

TEST_F(RealWizard, CanBePassedOnAnOrdinaryDesktopAndItsBoxTakesAPaste)
{
    AccountFixture fixture;
    OnboardingWindowController wizard({scheduler, fixture.build, fixture.store, fixture.auth, fixture.profile,
                                       services.permissions, platform.workspace});
    // Closing is left to this callback, and the last expectation depends on it.
    wizard.viewModel.onFinish = [&] { wizard.close(); };
    QWidget& window = wizard.window();
    wizard.show();
    // The desktop sends keys to the active window, so the steps wait until that is the wizard.
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));

    for (const char* name : {"Start", "Continue", "Skip for now"}) {
        // The button is looked up anew on each poll, as its page may not be showing yet, and must
        // be enabled before a click can count.
        ASSERT_TRUE(waitUntil([&] { return findButton(window, name) && findButton(window, name)->isEnabled(); }))
            << name;
        clickWithPointer(findButton(window, name));
    }
    ASSERT_TRUE(waitUntil([&] { return findButton(window, "Finish"); }));

    // In the margin of the box, beside the text.
    auto* editor = window.findChild<QPlainTextEdit*>();
    // An x of -6 lies left of the editor's own edge, so the editor gets the focus only if the
    // surrounding box passes the press on.
    pressPointer(editor->mapToGlobal(QPoint(-6, 20)));
    releasePointer();
    ASSERT_TRUE(waitUntil([&] { return editor->hasFocus(); }));
    EXPECT_TRUE(paste("你好, Tavelin"));
    EXPECT_EQ(editor->toPlainText(), "你好, Tavelin");

    clickWithPointer(findButton(window, "Finish"));
    EXPECT_TRUE(waitUntil([&] { return !window.isVisible(); }));
}

} // namespace
} // namespace tavelin::test
