// Reads a stored recording as the keys that it stands for.
#pragma once

#include "model/GlobalShortcutChoices.h"
#include "platform/Keyboard.h"

namespace tavelin {

/// Nothing when it names no key that this keyboard could have.
std::optional<KeyChord> chordOf(const RecordedShortcut& shortcut);

} // namespace tavelin
