// The desktop integration on the real services, with calls that wait for their completions.
// For desktop tests and benchmarks only.
#pragma once

#include "base/EventLoopScheduler.h"
#include "desktop/DesktopServices.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/PulseSoundServer.h"
#include "support/common/Testing.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/TargetProgram.h"

#include <QApplication>
#include <QWidget>

namespace tavelin::test {

/// Starts the operation with a completion, and gives what that receives.
template <class Result>
Result resultOf(const std::function<void(Callback<Result>)>& operation)
{
    const auto result = std::make_shared<std::optional<Result>>();
    operation([result](Result value) { result->emplace(std::move(value)); });
    EXPECT_TRUE(waitUntil([&] { return result->has_value(); }));
    return result->value_or(Result{});
}

class RealDesktop : public testing::Test {
protected:
    using Kind = TargetProgram::Kind;

    RealDesktop()
    {
        EXPECT_TRUE(
            resultOf<bool>([this](auto done) { platform.permissions.request(SystemPermission::accessibility, done); }));
    }

    bool paste(const QString& text) { return pasteWithOutcome(text).inserted; }

    PasteOutcome pasteWithOutcome(const QString& text)
    {
        return resultOf<PasteOutcome>([&](auto done) { services.inserter.pasteText(text, done); });
    }

    /// Whether the undo key was pressed.
    bool undo()
    {
        return resultOf<bool>([this](auto done) { services.inserter.undo(done); });
    }

    SelectionService::ReadOutcome copySelection()
    {
        // More attempts than usual, for a target that gets little of a busy machine.
        return resultOf<SelectionService::ReadOutcome>(
            [this](auto done) { services.selection.copySelectedText(1, 20, done); });
    }

    FocusReading readFocus()
    {
        return resultOf<FocusReading>([this](auto done) { services.selection.focusedTextContext(done); });
    }

    /// Reads until the context satisfies the condition: an application reports a change a little after making it.
    FocusReading readFocusUntil(const std::function<bool(const FocusedTextContext&)>& condition)
    {
        FocusReading reading;
        EXPECT_TRUE(waitUntil([&] { return (reading = readFocus()).context && condition(*reading.context); }));
        return reading;
    }

    static void showAndFocus(QWidget& widget)
    {
        widget.show();
        widget.activateWindow();
        EXPECT_TRUE(waitUntil([&] { return widget.hasFocus() && activeWindowTitle() == qApp->applicationName(); }));
    }

    EventLoopScheduler scheduler;
    PulseSoundServer sound{scheduler};
    LinuxDesktop desktop{scheduler, sound};
    DesktopPlatform platform = desktop.platform();
    DesktopServices services{scheduler, platform};
};

} // namespace tavelin::test
