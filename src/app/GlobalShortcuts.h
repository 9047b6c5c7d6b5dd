// Keeps the global shortcuts listening for as long as their permissions are granted, and hands each to the engine.
#pragma once

#include "base/Callback.h"
#include "desktop/HotkeyService.h"
#include "model/GlobalShortcutChoices.h"

#include <memory>

namespace tavelin {

class ControlPanelViewModel;

class GlobalShortcuts {
public:
    /// Only the launch tells the user that the shortcuts cannot work.
    enum class Occasion { launch, recheck };

    GlobalShortcuts(ControlPanelViewModel& model, Keyboard& keyboard);

    /// Starts or stops listening, as the permissions allow.
    void registerGlobalShortcuts(Occasion occasion);
    void globalShortcutsChanged(const GlobalShortcutChoices& choices);

    /// After the shortcuts have begun to listen, for the tray to say so.
    Callback<> onStarted;

private:
    void start(Occasion occasion);
    std::unique_ptr<HotkeyService> makeHotkeyService() const;

    ControlPanelViewModel& m_model;
    Keyboard& m_keyboard;
    std::unique_ptr<HotkeyService> m_hotkeyService;
};

} // namespace tavelin
