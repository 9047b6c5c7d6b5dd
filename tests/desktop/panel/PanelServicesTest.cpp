// The system services that only the control panel uses.
#include "base/Files.h"
#include "panel/WidgetFileDialogs.h"
#include "platform/linux/AutostartLoginItem.h"
#include "platform/linux/RouteMonitor.h"
#include "support/common/Testing.h"
#include "support/model/ScopedLocale.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace tavelin::test {
namespace {

TEST(AutostartLoginItem, TheDesktopStartsAProgramWithAnAwkwardPathUntilItIsRemoved)
{
    const QTemporaryDir root;
    const Folders folders = Folders::below(root.path());
    // Spaces, quotes, a dollar sign, backquotes, a backslash and letters beyond ASCII are what a
    // shell or a desktop entry would misread if they were not escaped.
    const QString program = root.filePath(R"(it's "my" $HOME `a` \ 应用/tavelin)");
    const QString marker = root.filePath("started");
    // The program is a script that creates the marker, so the marker's existence proves that this
    // very path was started.
    ASSERT_TRUE(writePrivateFile(program, "#!/bin/sh\ntouch " + marker.toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    const QString entry = folders.configuration + "/autostart/com.orvel.tavelin.desktop";

    AutostartLoginItem item(folders, program);
    ASSERT_TRUE(item.registerLoginItem(true));
    // Has the entry launched by GLib's own reader of desktop files, so its quoting is judged by
    // other code than that which wrote it.
    ASSERT_EQ(QProcess::execute("gio", {"launch", entry}), 0);
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(marker); }));

    EXPECT_TRUE(item.registerLoginItem(false));
    EXPECT_FALSE(QFile::exists(entry));
    // Removing an entry that is already gone counts as success.
    EXPECT_TRUE(item.registerLoginItem(false));

    // A directory with something in it now has the entry's name. It can be neither overwritten nor
    // deleted like a file, so both calls must report failure.
    ASSERT_TRUE(QDir().mkpath(entry + "/in-the-way"));
    EXPECT_FALSE(item.registerLoginItem(true));
    EXPECT_FALSE(item.registerLoginItem(false));
}

TEST(RouteMonitor, AgreesWithTheRoutingTables)
{
    // The command looks the address up in the routing tables and exits with 0 if it finds a way;
    // it sends nothing there.
    const auto isRouted = [](const QString& address) {
        return QProcess::execute("ip", {"route", "get", address}) == 0;
    };
    std::optional<bool> reported;
    RouteMonitor monitor;
    monitor.onStatusChange = [&](bool reachable) { reported = reachable; };
    // The monitor has to report once by itself, without waiting for a change of the network.
    ASSERT_TRUE(waitUntil([&] { return reported.has_value(); }));
    // A route for either IPv4 or IPv6 is enough to count as reachable.
    EXPECT_EQ(reported, isRouted("198.51.100.1") || isRouted("2001:db8:1::1"));
}

TEST(WidgetFileDialogs, AConfirmedDialogGivesItsPathAndACancelledOneNothing)
{
    const QTemporaryDir root;
    WidgetFileDialogs dialogs;
    QStringList chosen;
    // Escape comes first and must leave the list untouched. Had cancelling reported a path, even
    // an empty one, the list would end up with two entries.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        dialogs.chooseFileToSave({.folder = root.path(), .proposedName = "words.csv", .namePatterns = {"*.csv"}},
                                 [&](const QString& path) { chosen << path; });
        ASSERT_TRUE(waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeWindow()) != nullptr; }));
        QTest::keyClick(QApplication::focusWidget(), key);
        // The first dialog must be closed before the next round, or that round would find it
        // instead of its own.
        ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    }
    EXPECT_EQ(chosen, QStringList{root.filePath("words.csv")});
}

TEST(WidgetFileDialogs, SpeakTheInterfaceLanguageAndKeepOurWordForConfirming)
{
    const ScopedLocale chinese(L10n::AppLocale::zhHans);
    // The object that opens the dialog is a temporary and is gone after this line, while the
    // dialog stays open.
    WidgetFileDialogs().chooseFileToSave({.confirmText = "导出", .proposedName = "words.csv"}, {});
    ASSERT_TRUE(waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeWindow()) != nullptr; }));
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeWindow());
    // The confirming word is the caller's own, whereas the word for cancelling follows the
    // interface language.
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "导出");
    EXPECT_EQ(dialog->labelText(QFileDialog::Reject), "取消");
    // Closes the dialog, so that it is not still open when another test looks for the active
    // window.
    dialog->reject();
}

} // namespace
} // namespace tavelin::test
