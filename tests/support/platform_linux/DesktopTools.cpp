#include "support/platform_linux/DesktopTools.h"

#include "support/common/Testing.h"

#include <QProcess>

#include <ranges>

namespace tavelin::test {

namespace {

QStringList keyCommands(const QString& verb, const auto& keycodes)
{
    QStringList commands;
    // A single digit would be read as the key that types it.
    for (const int code : keycodes)
        commands << verb << QString::number(code).rightJustified(2, '0');
    return commands;
}

} // namespace

void pressKeys(std::initializer_list<int> keycodes)
{
    runTool("xdotool", keyCommands("keydown", keycodes));
}

void releaseKeys(std::initializer_list<int> keycodes)
{
    runTool("xdotool", keyCommands("keyup", keycodes));
}

void tapKeys(std::initializer_list<int> keycodes)
{
    runTool("xdotool", keyCommands("keydown", keycodes) + keyCommands("keyup", keycodes | std::views::reverse));
}

void copyFromOutside(const QByteArray& content, const QString& format, const QString& selection)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start("xclip", {"-selection", selection, "-t", format});
    process.write(content);
    process.closeWriteChannel();
    awaitExit(process);
    EXPECT_TRUE(waitUntil([&] { return readFromOutside(format, selection) == content; }));
}

QByteArray readFromOutside(const QString& format, const QString& selection)
{
    return runTool("xclip", {"-o", "-selection", selection, "-t", format});
}

} // namespace tavelin::test
