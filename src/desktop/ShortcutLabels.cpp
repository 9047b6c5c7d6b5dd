/*
 * Builds the text shown for presets, recordings and shortcuts that are switched off. Presets are
 * labelled from their chord, recordings from their stored flags and key label. Both take their
 * modifier names from shortcutModifierNames, which fixes the order and the spelling.
 */
#include "desktop/ShortcutLabels.h"

#include "desktop/PresetChords.h"
#include "model/L10n.h"

#include <QKeySequence>

namespace tavelin {

namespace {

constexpr auto separator = " + ";

// Control, command and E give "Ctrl + Cmd + E". A chord without a key ends after its modifiers.
QString labelOf(KeyChord chord)
{
    QStringList names = shortcutModifierNames(chord.modifiers.toInt());
    if (chord.key != Qt::Key_unknown)
        names << QKeySequence(chord.key).toString();
    return names.join(separator);
}

} // namespace

// The order of the table is the order in the label. The flags for the left and right Option key
// have no entry, so other bits pass without a name.
QStringList shortcutModifierNames(quint64 flags)
{
    static constexpr std::pair<Modifier, const char*> modifiers[] = {
        {Modifier::fn, "Fn"},       {Modifier::control, "Ctrl"}, {Modifier::option, "Option"},
        {Modifier::command, "Cmd"}, {Modifier::shift, "Shift"},
    };
    QStringList names;
    for (const auto& [modifier, name] : modifiers) {
        if (flags & std::to_underlying(modifier))
            names << name;
    }
    return names;
}

// Adds the side that the modifier names leave out. Without it, the two Option presets would both
// read "Option + Shift".
QString displayName(HandsFreeShortcutChoice preset)
{
    const KeyChord chord = chordOf(preset);
    if (chord.modifiers.testFlag(Modifier::leftOption))
        return L10n::text("左 ", "Left ") + labelOf(chord);
    if (chord.modifiers.testFlag(Modifier::rightOption))
        return L10n::text("右 ", "Right ") + labelOf(chord);
    return labelOf(chord);
}

QString displayName(AskAnythingShortcutChoice preset)
{
    return labelOf(chordOf(preset));
}

QString displayName(SpeakEnglishShortcutChoice preset)
{
    return labelOf(chordOf(preset));
}

QString displayName(PasteLastShortcutChoice preset)
{
    return labelOf(chordOf(preset));
}

QString displayName(TranslateSelectionShortcutChoice preset)
{
    return labelOf(chordOf(preset));
}

QString displayName(ScreenshotTranslateShortcutChoice preset)
{
    return labelOf(chordOf(preset));
}

// Uses the stored label and not the chord, so a recording that chordOf cannot read still has a
// name.
QString displayName(const RecordedShortcut& shortcut)
{
    return (shortcutModifierNames(shortcut.flagsRawValue) << shortcut.keyLabel).join(separator);
}

QString disabledShortcutLabel()
{
    return L10n::text("已关闭", "Disabled");
}

} // namespace tavelin
