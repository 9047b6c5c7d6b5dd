#include "desktop/Target.h"

#include <algorithm>

namespace tavelin {

namespace {

constexpr Seconds readLimit = 250ms;

constexpr EditingKeys usualKeys{
    .paste = {Modifier::control, Qt::Key_V},
    .copy = KeyChord{Modifier::control, Qt::Key_C},
    .undo = KeyChord{Modifier::control, Qt::Key_Z},
};

// In a terminal Ctrl+C ends the running job and Ctrl+Z suspends it. Shift+Insert is the one paste key that all of them
// know; some take the clipboard for it and others the primary selection.
constexpr EditingKeys terminalKeys{
    .paste = {Modifier::shift, Qt::Key_Insert},
    .pastesPrimarySelection = true,
};

// For terminals that say so neither in a desktop file nor through accessibility: the last word of their identifier.
constexpr const char* terminalNames[] = {
    "alacritty", "cool-retro-term", "eterm",          "ghostty",     "gnome-terminal", "guake", "kitty",
    "konsole",   "lxterminal",      "mate-terminal",  "mlterm",      "qterminal",      "rxvt",  "sakura",
    "st",        "st-256color",     "terminator",     "terminology", "tilda",          "tilix", "urxvt",
    "uxterm",    "wezterm",         "xfce4-terminal", "xterm",       "yakuake",
};

// These editors give Ctrl+V, Ctrl+C and Ctrl+Z other jobs in their own windows too.
constexpr const char* terminalStyleEditors[] = {"emacs", "emacsclient", "gvim"};

bool hasTerminalKeys(const Application& application)
{
    const QString name = application.bundleIdentifier.value_or("").section('.', -1).toLower();
    const auto isAmong = [&](const auto& names) { return std::ranges::find(names, name) != std::end(names); };
    return application.declaresTerminal || isAmong(terminalNames) || isAmong(terminalStyleEditors);
}

} // namespace

EditingKeys Target::editingKeys() const
{
    return hasTerminalKeys(app.application) || (element && element->isTerminal) ? terminalKeys : usualKeys;
}

std::optional<KeyChord> Target::undoKey() const
{
    return isNowhere ? std::nullopt : editingKeys().undo;
}

bool Target::isIn(const RunningApplication& window) const
{
    return window.process == app.process && window.window == app.window;
}

void readTarget(const DesktopPlatform& platform, Callback<Target> completion)
{
    const std::optional<RunningApplication> front = platform.workspace.frontmostApplication();
    const bool isNowhere = !front || front->isDesktop;
    const RunningApplication app = front.value_or(RunningApplication{});
    platform.accessibility.readFocusedElement(
        app.process, app.windowTitle.value_or(""), readLimit,
        [app, isNowhere, completion = std::move(completion)](std::optional<FocusedElement> element) {
            completion({app, std::move(element), isNowhere});
        });
}

} // namespace tavelin
