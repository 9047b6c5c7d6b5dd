// The real desktop services on a made-up desktop: every permission granted, and an editor in front with an empty text
// area that answers the paste, copy and undo keys.
#pragma once

#include "desktop/DesktopServices.h"
#include "support/platform/FakeAccessibility.h"
#include "support/platform/FakeClipboard.h"
#include "support/platform/FakeKeyboard.h"
#include "support/platform/FakeOutsideClickMonitor.h"
#include "support/platform/FakeSystemPermissions.h"
#include "support/platform/FakeWorkspace.h"

namespace tavelin::test {

struct FakeDesktop {
    static constexpr ProcessID appProcess = 4242;
    /// Advancing the scheduler by this completes a paste that arrives, or the copy of a selection.
    static constexpr Seconds pasteOrCopyTime = 101ms;
    /// And by this, one that fails: a copy after 0.42 s, a rejected paste after 0.7 s.
    static constexpr Seconds failureTime = 710ms;

    explicit FakeDesktop(Scheduler& scheduler);

    FakeKeyboard keyboard;
    FakeAccessibility accessibility;
    FakeClipboard clipboard;
    FakeClipboard primarySelection;
    FakeWorkspace workspace;
    FakeSystemPermissions permissions;
    FakeOutsideClickMonitor outsideClicks;
    /// What the code under test is given.
    DesktopServices services;

    enum class PasteResponse {
        accept, ///< The text replaces the selection, or is appended.
        reject, ///< The application takes the text, but its field stays as it is.
        ignore, ///< It does not even take the text.
    };
    PasteResponse pasteResponse = PasteResponse::accept;
    QStringList pasted;
    int undoCount = 0;

    void bringToFront(const QString& name, std::optional<QString> bundleIdentifier,
                      std::optional<QString> windowTitle = std::nullopt);
    /// The focused element, to be read or changed. Reset `accessibility.element` for an application that shows none.
    /// Its caret is not read unless `textBeforeCaret` is given; a paste then moves it to the end of what it put in.
    FocusedElement& field() { return accessibility.element.value(); }
    /// Selects the text, first adding it to the field unless it is there.
    void select(const QString& text);

    /// What the application does on the paste key; call it to have a slow one catch up.
    void takePaste(FakeClipboard& source);

private:
    void receive(KeyChord chord);
};

} // namespace tavelin::test
