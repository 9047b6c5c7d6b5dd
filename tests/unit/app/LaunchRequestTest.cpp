/*
 * Checks how command line arguments become a launch request and how the installed desktop entry
 * leads back to such arguments. A request holds at most one action and a short list of addresses,
 * and an argument that is neither makes parsing yield nothing. The entry spells its actions as
 * "--action=" plus rawValue, the form the parser takes, so a change on one side has to be matched
 * on the other.
 */
#include "app/LaunchRequest.h"

#include "base/Enum.h"
#include "base/Files.h"
#include "base/Format.h"
#include "platform/Folders.h"
#include "platform/linux/DesktopRegistration.h"
#include "support/common/Testing.h"
#include "support/platform/FakeWorkspace.h"

#include <QTemporaryDir>

namespace tavelin::test {
namespace {

TEST(LaunchRequest, TakesOnlyItsActionsAndAddresses)
{
    EXPECT_EQ(LaunchRequest::parse({"tavelin://auth/callback?code=a", "--action=showSettings"}),
              (LaunchRequest{DockAction::showSettings, {QUrl("tavelin://auth/callback?code=a")}}));
    for (const char* argument : {"--action=", "--action=Quit", "--other=quit", "https://tavelin.test", "--help"})
        EXPECT_FALSE(LaunchRequest::parse({argument})) << argument;
}

TEST(LaunchRequest, TakesTheFirstFewOfAHandOverFullOfAddresses)
{
    QStringList arguments;
    for (int index = 0; index < 25'000; ++index)
        arguments += format("tavelin://auth/callback?code={}", index);
    // The action stands behind all 25,000 addresses, so the cap of four limits what is kept and
    // must not end the reading.
    const auto request = LaunchRequest::parse(arguments + QStringList{"--action=showSettings"});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->action, DockAction::showSettings);
    ASSERT_EQ(request->addresses.size(), 4U);
    EXPECT_EQ(request->addresses.front(), QUrl(arguments.front()));
    EXPECT_FALSE(LaunchRequest::parse(arguments + QStringList{"--help"}));
}

TEST(DesktopEntry, OffersEveryActionThroughTheLauncherAndIsInstalledOnce)
{
    const QTemporaryDir root;
    const Folders folders = Folders::below(root.path());
    FakeWorkspace workspace;
    for (int start = 0; start < 2; ++start)
        ASSERT_TRUE(installDesktopEntry(repositoryPath("packaging"), "/my apps/100%/tavelin", folders, workspace));
    EXPECT_EQ(workspace.launched.size(), 1U);

    const QString entry =
        QString::fromUtf8(readFile(folders.applicationSupport + "/applications/com.orvel.tavelin.desktop").value());
    // A percent sign starts a field code such as %u in an Exec line, so the one in the path is
    // doubled. The quotes keep the path with its space together.
    const QString exec = "\nExec=\"/my apps/100%%/tavelin\" ";
    EXPECT_TRUE(entry.contains(exec + "%u\n"));
    for (const DockAction action : allCases<DockAction>()) {
        EXPECT_TRUE(entry.contains(exec + "--action=" + rawValue(action) + '\n')) << rawValue(action);
        // Cut off at the next header, so that another section's icon can't satisfy the check.
        const QString section = entry.section(format("[Desktop Action {}]", rawValue(action)), 1).section("\n[", 0, 0);
        EXPECT_TRUE(section.contains("\nIcon=")) << rawValue(action);
    }
}

} // namespace
} // namespace tavelin::test
