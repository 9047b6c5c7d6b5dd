// Which keys start which action, and where two actions ask for the same keys.
#pragma once

#include "model/GlobalShortcutChoices.h"
#include "platform/Keyboard.h"

#include <vector>

namespace tavelin {

/// In the order of the fields of `GlobalShortcutChoices`.
enum class ShortcutAction { handsFree, askAnything, speakEnglish, pasteLast, translateSelection, screenshotTranslate };
constexpr auto rawValues(ShortcutAction)
{
    return std::array{"handsFree", "askAnything",        "speakEnglish",
                      "pasteLast", "translateSelection", "screenshotTranslate"};
}

struct ShortcutBinding {
    ShortcutAction action;
    /// Without a key, the modifiers are the whole shortcut: they are tapped together.
    KeyChord chord;
    QString label;
};

/// The actions that are switched on, in order: of two with the same chord, the earlier wins.
std::vector<ShortcutBinding> shortcutBindings(const GlobalShortcutChoices& choices);

/// The action's name in the current interface language.
QString titleOf(ShortcutAction action);

struct ShortcutConflict {
    QString id;
    QString title;
    QString message;
    QString suggestion;

    bool operator==(const ShortcutConflict&) const = default;
};

/// One for each pair of actions with the same effective shortcut.
std::vector<ShortcutConflict> conflicts(const GlobalShortcutChoices& choices);

} // namespace tavelin
