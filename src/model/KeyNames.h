// Our texts and stored shortcuts speak of Fn, Option and Cmd. This names the keys that play those parts here.
#pragma once

#include <QString>

namespace tavelin {

/// "Tap Fn" becomes "Tap Right Ctrl", "Option + Cmd + V" becomes "Alt + Super + V", and keycap symbols become words.
/// Apply it to our own texts where they are shown, never to what the user said or wrote. Repeating it is harmless.
QString withPlatformKeyNames(QString text);

} // namespace tavelin
