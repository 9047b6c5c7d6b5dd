// The global shortcut of each action. A change is stored and applied at once, even one that clashes with another.
#pragma once

#include "base/Callback.h"
#include "base/Observed.h"
#include "desktop/ShortcutBindings.h"
#include "model/GlobalShortcutChoices.h"

namespace tavelin {

class OrvelLocalStore;

using ShortcutRecordingTarget = ShortcutAction;

class ShortcutSettings {
public:
    explicit ShortcutSettings(OrvelLocalStore& store);

    Observed<GlobalShortcutChoices> globalShortcutChoices;
    Callback<GlobalShortcutChoices> onGlobalShortcutsChange;

    void reload();

    /// Each of these drops the action's recorded combination.
    void setHandsFreeShortcut(HandsFreeShortcutChoice preset);
    void setAskAnythingShortcut(AskAnythingShortcutChoice preset);
    void setSpeakEnglishShortcut(SpeakEnglishShortcutChoice preset);
    void setPasteLastShortcut(PasteLastShortcutChoice preset);
    void setTranslateSelectionShortcut(TranslateSelectionShortcutChoice preset);
    void setScreenshotTranslateShortcut(ScreenshotTranslateShortcutChoice preset);
    void disableShortcut(ShortcutRecordingTarget target);

private:
    template <class Preset>
    void replace(ShortcutSetting<Preset> GlobalShortcutChoices::*action, ShortcutSetting<Preset> setting = {});

    OrvelLocalStore& m_store;
};

} // namespace tavelin
