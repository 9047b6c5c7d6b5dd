/*
 * Turns a stored key code, flags and label into a chord. The flags are masked to give the
 * modifiers; the code is looked up in two tables, and the label is parsed only if both fail. A
 * recording of modifiers alone becomes a chord without a key.
 */
#include "desktop/RecordedChord.h"

#include <QKeySequence>

#include <string_view>

namespace tavelin {

namespace {

// Keeps bits 17 to 20 and bit 23. The result is used directly as Modifiers, so the stored flags
// and that enumeration must agree on these bits.
constexpr quint64 modifierMask = 0x9E0000;

// Stored key codes number the keys by their place on a US keyboard. A gap is a key that types no character.
constexpr char gap = '_';
// The position is the key code: 0 is A, 9 is V, and 10 is a gap. Letters must be upper case,
// because the character is cast to Qt::Key, whose values for these keys are their ASCII codes.
constexpr std::string_view characterKeys = "ASDFHGZXCV_BQWERYT123465=97-80]OU[IP_LJ'K;\\,/NM._ `";

constexpr std::pair<quint16, Qt::Key> otherKeys[] = {
    {36, Qt::Key_Return},  {48, Qt::Key_Tab},   {51, Qt::Key_Backspace}, {53, Qt::Key_Escape}, {96, Qt::Key_F5},
    {97, Qt::Key_F6},      {98, Qt::Key_F7},    {99, Qt::Key_F3},        {100, Qt::Key_F8},    {101, Qt::Key_F9},
    {103, Qt::Key_F11},    {109, Qt::Key_F10},  {111, Qt::Key_F12},      {115, Qt::Key_Home},  {116, Qt::Key_PageUp},
    {117, Qt::Key_Delete}, {118, Qt::Key_F4},   {119, Qt::Key_End},      {120, Qt::Key_F2},    {121, Qt::Key_PageDown},
    {122, Qt::Key_F1},     {123, Qt::Key_Left}, {124, Qt::Key_Right},    {125, Qt::Key_Down},  {126, Qt::Key_Up},
};

bool isModifierCode(quint16 code)
{
    constexpr quint16 first = 54;
    constexpr quint16 last = 63;
    return code >= first && code <= last;
}

Qt::Key keyOf(const RecordedShortcut& shortcut)
{
    if (shortcut.keyCode < characterKeys.size() && characterKeys[shortcut.keyCode] != gap)
        return static_cast<Qt::Key>(characterKeys[shortcut.keyCode]);
    for (const auto& [code, key] : otherKeys) {
        if (code == shortcut.keyCode)
            return key;
    }
    // Only the first key of the parsed label counts.
    const QKeySequence named = QKeySequence::fromString(shortcut.keyLabel);
    return named.isEmpty() ? Qt::Key_unknown : named[0].key();
}

} // namespace

std::optional<KeyChord> chordOf(const RecordedShortcut& shortcut)
{
    const auto modifiers = Modifiers::fromInt(static_cast<Modifiers::Int>(shortcut.flagsRawValue & modifierMask));
    // The code of the modifier key itself is dropped. If no flag survives the mask, nothing is
    // left to press and there is no chord.
    if (isModifierCode(shortcut.keyCode))
        return modifiers ? std::optional(KeyChord{modifiers}) : std::nullopt;
    const Qt::Key key = keyOf(shortcut);
    return key != Qt::Key_unknown ? std::optional(KeyChord{modifiers, key}) : std::nullopt;
}

} // namespace tavelin
