/*
 * Holds the shortcut choices of all actions as one observed value and changes one action at a
 * time. Every setter, and switching off, ends in `replace`, which writes the whole set to the
 * store, publishes it and passes it to the listener.
 */
#include "panel/ShortcutSettings.h"

#include "model/OrvelLocalStore.h"

namespace tavelin {

ShortcutSettings::ShortcutSettings(OrvelLocalStore& store)
    : m_store(store)
{
    reload();
}

// Publishes the stored choices without calling `onGlobalShortcutsChange`; only `replace` does
// that.
void ShortcutSettings::reload()
{
    globalShortcutChoices.set(m_store.loadGlobalShortcutChoices());
}

// The member pointer names the action and also fixes the preset type, so a preset of another
// action does not compile. The listener comes last and finds the store and the observed value up
// to date.
template <class Preset>
void ShortcutSettings::replace(ShortcutSetting<Preset> GlobalShortcutChoices::*action, ShortcutSetting<Preset> setting)
{
    GlobalShortcutChoices choices = globalShortcutChoices();
    choices.*action = std::move(setting);
    m_store.saveGlobalShortcutChoices(choices);
    globalShortcutChoices.set(choices);
    notify(onGlobalShortcutsChange, choices);
}

void ShortcutSettings::setHandsFreeShortcut(HandsFreeShortcutChoice preset)
{
    // Only the preset is named, so the setting's other fields fall back to their defaults; the
    // setters below rely on the same.
    replace(&GlobalShortcutChoices::handsFree, {.preset = preset});
}

void ShortcutSettings::setAskAnythingShortcut(AskAnythingShortcutChoice preset)
{
    replace(&GlobalShortcutChoices::askAnything, {.preset = preset});
}

void ShortcutSettings::setSpeakEnglishShortcut(SpeakEnglishShortcutChoice preset)
{
    replace(&GlobalShortcutChoices::speakEnglish, {.preset = preset});
}

void ShortcutSettings::setPasteLastShortcut(PasteLastShortcutChoice preset)
{
    replace(&GlobalShortcutChoices::pasteLast, {.preset = preset});
}

void ShortcutSettings::setTranslateSelectionShortcut(TranslateSelectionShortcutChoice preset)
{
    replace(&GlobalShortcutChoices::translateSelection, {.preset = preset});
}

void ShortcutSettings::setScreenshotTranslateShortcut(ScreenshotTranslateShortcutChoice preset)
{
    replace(&GlobalShortcutChoices::screenshotTranslate, {.preset = preset});
}

void ShortcutSettings::disableShortcut(ShortcutRecordingTarget target)
{
    using enum ShortcutAction;
    // With no second argument, `replace` stores a default setting for the action.
    switch (target) {
    case handsFree: return replace(&GlobalShortcutChoices::handsFree);
    case askAnything: return replace(&GlobalShortcutChoices::askAnything);
    case speakEnglish: return replace(&GlobalShortcutChoices::speakEnglish);
    case pasteLast: return replace(&GlobalShortcutChoices::pasteLast);
    case translateSelection: return replace(&GlobalShortcutChoices::translateSelection);
    case screenshotTranslate: return replace(&GlobalShortcutChoices::screenshotTranslate);
    }
}

} // namespace tavelin
