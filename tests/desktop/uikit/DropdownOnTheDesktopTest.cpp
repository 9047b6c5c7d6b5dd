#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/Pointer.h"
#include "support/uikit/Views.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/OrvelDropdown.h"
#include "uikit/SelectButtons.h"

#include <QTest>

namespace tavelin::test {
namespace {

TEST(DropdownOnTheDesktop, FollowsTheRealPointerAndKeyboard)
{
    int openings = 0;
    int picks = 0;
    int otherClicks = 0;
    const auto items = [&] {
        ++openings;
        return std::vector<OrvelMenuItem>{{.title = "row", .action = [&] { ++picks; }}};
    };
    const Row row{OutlineButton({.title = "other", .action = [&] { ++otherClicks; }}), Spacer(),
                  OrvelSelectButton({.currentLabel = "select", .buildItems = items})};
    const auto window = showView(row.padding(20), {500, 200});
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 30'000));

    const auto open = [&] {
        clickWithPointer(findButton(*window, "select"));
        ASSERT_TRUE(waitUntil(OrvelDropdown::panel));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(OrvelDropdown::panel(), 30'000));
    };
    const auto isClosed = [] { return !OrvelDropdown::panel(); };

    open();
    clickWithPointer(findButton(*OrvelDropdown::panel(), "row"));
    EXPECT_TRUE(waitUntil([&] { return picks == 1; }));

    open();
    tapKeys({keycode::escape});
    EXPECT_TRUE(waitUntil(isClosed));

    open();
    pressPointer({5, 500});
    releasePointer();
    EXPECT_TRUE(waitUntil(isClosed));

    open();
    clickWithPointer(findButton(*window, "select"));
    EXPECT_TRUE(waitUntil(isClosed)) << "a click on the opener only closes";

    open();
    clickWithPointer(findButton(*window, "other"));
    EXPECT_TRUE(waitUntil([&] { return otherClicks == 1; })) << "any other click goes on to its target";
    EXPECT_TRUE(isClosed());
    EXPECT_EQ(openings, 5);
}

} // namespace
} // namespace tavelin::test
