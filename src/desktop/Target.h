// The place that the user is typing into, and how its editing keys differ from the usual ones.
#pragma once

#include "platform/DesktopPlatform.h"

namespace tavelin {

struct EditingKeys {
    KeyChord paste;
    /// Absent where the usual key would do harm.
    std::optional<KeyChord> copy;
    std::optional<KeyChord> undo;
    bool pastesPrimarySelection = false;
};

struct Target {
    RunningApplication app; ///< Empty when no window has the focus.
    std::optional<FocusedElement> element;
    /// No window has the focus, or only the desktop itself: nothing there takes text.
    bool isNowhere = false;

    EditingKeys editingKeys() const;
    /// Absent where the usual key would do harm, and where only the desktop is in front: its own undo would take back
    /// the user's last move of files.
    std::optional<KeyChord> undoKey() const;
    /// The same window of the same process.
    bool isIn(const RunningApplication& window) const;
};

/// The completion is queued, and comes within 0.3 s.
void readTarget(const DesktopPlatform& platform, Callback<Target> completion);

} // namespace tavelin
