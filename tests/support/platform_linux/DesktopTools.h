// Works the private desktop as a user or another program would. The event loop turns while a tool runs.
#pragma once

#include "support/common/Programs.h"

#include <QByteArray>
#include <QStringList>

namespace tavelin::test {

/// Key codes for `xdotool`, which given a name such as Control_R presses other keys as well.
namespace keycode {
constexpr int escape = 9, leftControl = 37, leftShift = 50, leftAlt = 64, space = 65, rightControl = 105,
              rightAlt = 108, super = 133, a = 38, c = 54, e = 26, k = 45, s = 39, slash = 61, t = 28, v = 55;
} // namespace keycode

void pressKeys(std::initializer_list<int> keycodes);
void releaseKeys(std::initializer_list<int> keycodes);
/// Presses them in order and releases them in reverse.
void tapKeys(std::initializer_list<int> keycodes);

/// Has another program own the clipboard with that content.
void copyFromOutside(const QByteArray& content, const QString& format = "UTF8_STRING",
                     const QString& selection = "clipboard");
QByteArray readFromOutside(const QString& format = "UTF8_STRING", const QString& selection = "clipboard");

} // namespace tavelin::test
