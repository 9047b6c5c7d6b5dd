// The keys of every preset. Their labels are derived from these, so the two cannot disagree.
#pragma once

#include "model/GlobalShortcutChoices.h"
#include "platform/Keyboard.h"

#include <array>
#include <utility>

namespace tavelin {

namespace presets {

using enum Modifier;

// Each list is in the order of its enumeration.

constexpr auto chords(HandsFreeShortcutChoice)
{
    return std::to_array<KeyChord>({{fn}, {option | leftOption | shift}, {option | rightOption | shift}});
}

// The parameter has no name because only its type matters: it selects the list for that
// enumeration.
constexpr auto chords(AskAnythingShortcutChoice)
{
    return std::to_array<KeyChord>({{fn | shift},
                                    {control | option, Qt::Key_Space},
                                    {control | command, Qt::Key_Slash},
                                    {option | command, Qt::Key_Slash}});
}

constexpr auto chords(SpeakEnglishShortcutChoice)
{
    return std::to_array<KeyChord>(
        {{fn, Qt::Key_Space}, {control | command, Qt::Key_E}, {option | command, Qt::Key_E}});
}

constexpr auto chords(PasteLastShortcutChoice)
{
    return std::to_array<KeyChord>(
        {{control | command, Qt::Key_V}, {option | command, Qt::Key_V}, {control | option, Qt::Key_V}});
}

// The first two chords are also the first presets of SpeakEnglishShortcutChoice and
// AskAnythingShortcutChoice. Choosing both sides of such a pair is possible, and `conflicts` then
// reports it.
constexpr auto chords(TranslateSelectionShortcutChoice)
{
    return std::to_array<KeyChord>(
        {{fn, Qt::Key_Space}, {fn | shift}, {control | command, Qt::Key_T}, {option | command, Qt::Key_T}});
}

constexpr auto chords(ScreenshotTranslateShortcutChoice)
{
    return std::to_array<KeyChord>(
        {{control | command, Qt::Key_S}, {option | command, Qt::Key_S}, {control | shift, Qt::Key_T}});
}

} // namespace presets

// Uses the enumerator's number as the index into its list: the PasteLastShortcutChoice with value
// 1 gives Option+Cmd+V.
template <NamedEnum Preset>
constexpr KeyChord chordOf(Preset preset)
{
    // Stops the build when a preset is added without its chord. It compares only the counts, so a
    // list in the wrong order still compiles and gives presets each other's keys.
    static_assert(presets::chords(Preset{}).size() == rawValues(Preset{}).size());
    return presets::chords(preset).at(std::to_underlying(preset));
}

} // namespace tavelin
