// The one rule by which the interface names a shortcut. Labels speak of Fn, Option and Cmd, as all our texts do: pass
// them through `withPlatformKeyNames` where they are shown.
#pragma once

#include "model/GlobalShortcutChoices.h"

#include <QStringList>

namespace tavelin {

/// Those of "Fn", "Ctrl", "Option", "Cmd" and "Shift" that the flags hold, in this order.
QStringList shortcutModifierNames(quint64 flags);

QString displayName(HandsFreeShortcutChoice preset);
QString displayName(AskAnythingShortcutChoice preset);
QString displayName(SpeakEnglishShortcutChoice preset);
QString displayName(PasteLastShortcutChoice preset);
QString displayName(TranslateSelectionShortcutChoice preset);
QString displayName(ScreenshotTranslateShortcutChoice preset);
QString displayName(const RecordedShortcut& shortcut);

QString disabledShortcutLabel();

/// The recorded shortcut, else the preset, else "Disabled".
template <class Preset>
QString shortcutLabel(const ShortcutSetting<Preset>& setting)
{
    if (setting.custom)
        return displayName(*setting.custom);
    return setting.preset ? displayName(*setting.preset) : disabledShortcutLabel();
}

inline constexpr auto handsFreeShortcutLabel = shortcutLabel<HandsFreeShortcutChoice>;
inline constexpr auto askAnythingShortcutLabel = shortcutLabel<AskAnythingShortcutChoice>;
inline constexpr auto speakEnglishShortcutLabel = shortcutLabel<SpeakEnglishShortcutChoice>;
inline constexpr auto pasteLastShortcutLabel = shortcutLabel<PasteLastShortcutChoice>;
inline constexpr auto translateSelectionShortcutLabel = shortcutLabel<TranslateSelectionShortcutChoice>;
inline constexpr auto screenshotTranslateShortcutLabel = shortcutLabel<ScreenshotTranslateShortcutChoice>;

} // namespace tavelin
