// Our texts and stored shortcuts speak of Fn, Option and Cmd. This names the keys that play those parts here.
#pragma once

#include "base/Regex.h"

#include <QString>

#include <vector>

namespace tavelin {

/// "Tap Fn" becomes "Tap Right Ctrl", "Option + Cmd + V" becomes "Alt + Super + V", and keycap symbols become words.
/// Apply it to our own texts where they are shown, never to what the user said or wrote. Repeating it is harmless.
QString withPlatformKeyNames(QString text);

/// Where such a text names a key in two words ("Right Ctrl", "右 Ctrl") or a chord ("Ctrl + Super + V"), which a
/// wrapped line should keep whole.
std::vector<RegexMatch> spacedKeyNames(QStringView text);

} // namespace tavelin
