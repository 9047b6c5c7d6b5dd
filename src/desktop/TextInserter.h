// Puts text at the cursor of the focused application, by lending it to the clipboard and pressing the paste key.
#pragma once

#include "base/Scheduler.h"
#include "platform/DesktopPlatform.h"

#include <memory>

namespace tavelin {

class Paste;
class TurnQueue;

struct PasteOutcome {
    /// The application itself took the text, and its field changed or cannot be read.
    bool inserted = false;
    /// The application has an undo key, which `TextInserter::undo` would press. A terminal has none.
    bool undoable = false;
    bool operator==(const PasteOutcome&) const = default;
};

/// Main thread only.
class TextInserter {
public:
    TextInserter(Scheduler& scheduler, const DesktopPlatform& platform, TurnQueue& clipboardTurns);
    ~TextInserter();

    /// The completion is queued with whether the text arrived, and whether its application could undo it. The
    /// clipboard gets its content back unless something else was copied meanwhile; while it cannot be saved whole, it
    /// is not taken and the text does not arrive. Nor does it when another window has come to the front since the paste
    /// began, or when none but the desktop is in front, which is known at once. Pastes asked for together happen one
    /// after the other. A space goes before the text where it would otherwise run into the word before the caret,
    /// unless it replaces a selection.
    void pasteText(const QString& text, Callback<PasteOutcome> completion);

    /// Presses the undo key in the focused application, unless that has none, such as a terminal, or no window but the
    /// desktop is in front. The completion is queued with whether the key was pressed.
    void undo(Callback<bool> completion);

    /// Replaces the clipboard's content with plain text, for good.
    void copyToClipboard(const QString& text);

private:
    Scheduler& m_scheduler;
    DesktopPlatform m_platform;
    TurnQueue& m_clipboardTurns;
    std::unique_ptr<Paste> m_paste;
    Lifetime m_lifetime;
};

} // namespace tavelin
