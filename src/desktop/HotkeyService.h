// Turns what happens on the keyboard, in any application, into the actions of the global shortcuts.
#pragma once

#include "base/Scheduler.h"
#include "desktop/ShortcutBindings.h"
#include "platform/Keyboard.h"

namespace tavelin {

struct ShortcutCoachingNotice {
    QString actionTitle;
    QString shortcutDisplayName;

    bool operator==(const ShortcutCoachingNotice&) const = default;
};

/// Main thread only. One service at a time may listen to a keyboard.
class HotkeyService {
public:
    HotkeyService(Scheduler& scheduler, Keyboard& keyboard, const GlobalShortcutChoices& choices);
    ~HotkeyService();

    Callback<> onCancel; ///< Escape, which still reaches the focused application.
    Callback<> onHandsFreeToggle;
    Callback<> onAskAnythingToggle;
    Callback<> onSpeakEnglishToggle;
    Callback<> onPasteLastResult;
    Callback<> onTranslateSelection;
    Callback<> onScreenshotTranslate;
    /// The dictation key is being held, though it wants a tap. Each notice is followed by one release.
    Callback<ShortcutCoachingNotice> onShortcutHoldCoaching;
    Callback<> onShortcutHoldCoachingReleased;
    Callback<> onTypingActivity;

    /// False when the keyboard cannot be watched.
    bool startEventTap();
    void stopEventTap();
    /// Also forgets a tap or hold that has begun.
    void updateShortcuts(const GlobalShortcutChoices& choices);

private:
    /// From the first modifier going down until the last comes up.
    struct Gesture {
        Seconds start{};
        Modifiers modifiers; ///< All that took part.
        bool spent = false; ///< It has fired, or turned out to be something else.
    };

    void handle(const KeyboardEvent& event);
    void followModifiers(const KeyboardEvent& event);
    void spendGesture();
    void armCoaching();
    void endCoaching();
    void reserveChords();
    const ShortcutBinding* bindingFor(KeyChord pressed) const;
    void fire(ShortcutAction action) const;

    Scheduler& m_scheduler;
    Keyboard& m_keyboard;
    std::vector<ShortcutBinding> m_bindings;
    bool m_listening = false;
    Modifiers m_held;
    Gesture m_gesture;
    bool m_coaching = false;
    Cancellable m_holdTimer;
    Lifetime m_lifetime;
};

} // namespace tavelin
