/*
 * Follows the keyboard's events and decides which shortcut, if any, they complete. A chord with an
 * ordinary key is reserved with the keyboard and arrives as one event, while a shortcut of
 * modifiers alone is worked out here, from the gesture they make between the first press and the
 * last release. Whatever fires or interrupts that gesture marks it spent, and a spent gesture
 * fires nothing when its modifiers come up.
 */
#include "desktop/HotkeyService.h"

#include <algorithm>

namespace tavelin {

namespace {

constexpr Seconds holdThreshold = 600ms;

bool isTyping(Modifiers held)
{
    return !held.testAnyFlags(Modifier::control | Modifier::command | Modifier::fn);
}

} // namespace

HotkeyService::HotkeyService(Scheduler& scheduler, Keyboard& keyboard, const GlobalShortcutChoices& choices)
    : m_scheduler(scheduler)
    , m_keyboard(keyboard)
    , m_bindings(shortcutBindings(choices))
{
}

HotkeyService::~HotkeyService()
{
    if (m_listening)
        m_keyboard.stopListening();
}

bool HotkeyService::startEventTap()
{
    if (!m_listening) {
        m_listening =
            m_keyboard.startListening(m_lifetime.guard([this](const KeyboardEvent& event) { handle(event); }));
        reserveChords();
    }
    return m_listening;
}

void HotkeyService::stopEventTap()
{
    if (!std::exchange(m_listening, false))
        return;
    m_keyboard.stopListening();
    m_lifetime.revoke();
    m_held = {};
    spendGesture();
    endCoaching();
}

void HotkeyService::updateShortcuts(const GlobalShortcutChoices& choices)
{
    m_bindings = shortcutBindings(choices);
    // A gesture begun under the old choices must not complete under the new.
    spendGesture();
    reserveChords();
}

void HotkeyService::reserveChords()
{
    if (!m_listening)
        return;
    std::vector<KeyChord> chords;
    for (const ShortcutBinding& binding : m_bindings) {
        // A binding of modifiers alone has no key to reserve; followModifiers recognises it.
        if (binding.chord.key != Qt::Key_unknown)
            chords.push_back(binding.chord);
    }
    m_keyboard.reserve(std::move(chords));
}

void HotkeyService::handle(const KeyboardEvent& event)
{
    using enum KeyboardEvent::Kind;
    // Another key makes the held modifiers part of a chord: after Ctrl+C, letting go of Ctrl must
    // not fire a shortcut bound to Ctrl alone.
    if (event.kind != modifiersChanged)
        spendGesture();

    switch (event.kind) {
    case modifiersChanged: followModifiers(event); break;
    case reservedChord:
        if (const ShortcutBinding* binding = bindingFor({event.modifiers, event.key}))
            fire(binding->action);
        break;
    case escape: notify(onCancel); break;
    case otherKey:
        if (isTyping(event.modifiers))
            notify(onTypingActivity);
        break;
    case interruption: break;
    }
}

// Modifiers fire when the first of them comes up: until then they may be the start of another application's shortcut.
void HotkeyService::followModifiers(const KeyboardEvent& event)
{
    const Modifiers before = std::exchange(m_held, event.modifiers);
    if (!before)
        m_gesture = {.start = event.time};
    // Only grows during a gesture, so Ctrl+Shift is still known as such once Shift has come up.
    m_gesture.modifiers |= m_held;
    m_holdTimer.cancel();

    const bool released = (before & ~m_held) != 0;
    if (!released) {
        armCoaching();
        return;
    }

    // By the events' own times, since a busy main thread may see them late.
    const bool wasHold = m_gesture.modifiers == Modifier::fn && event.time - m_gesture.start >= holdThreshold;
    const ShortcutBinding* binding = m_gesture.spent || wasHold ? nullptr : bindingFor({m_gesture.modifiers});
    // Copied before any callback runs, since a handler may call updateShortcuts, which replaces
    // the bindings this pointer leads into.
    const std::optional<ShortcutAction> action = binding ? std::optional(binding->action) : std::nullopt;
    // Spent before firing, or the second key of Ctrl+Shift coming up would fire the action again.
    spendGesture();
    if (!m_held.testFlag(Modifier::fn))
        endCoaching();
    if (action)
        fire(*action);
}

void HotkeyService::spendGesture()
{
    m_gesture.spent = true;
    m_holdTimer.cancel();
}

void HotkeyService::armCoaching()
{
    // A second modifier joining Fn ends here, with the timer already cancelled by followModifiers.
    if (m_gesture.spent || m_gesture.modifiers != Modifier::fn)
        return;
    const ShortcutBinding* binding = bindingFor({Modifier::fn});
    if (!binding)
        return;
    m_holdTimer = m_scheduler.after(holdThreshold, [this, action = binding->action, label = binding->label] {
        m_coaching = true;
        notify(onShortcutHoldCoaching, ShortcutCoachingNotice{titleOf(action), label});
    });
}

void HotkeyService::endCoaching()
{
    if (std::exchange(m_coaching, false))
        notify(onShortcutHoldCoachingReleased);
}

const ShortcutBinding* HotkeyService::bindingFor(KeyChord pressed) const
{
    // Right Ctrl matches a binding to that very key as well as one to Ctrl on either side; the
    // first in the list wins.
    const KeyChord eitherSide{withoutSides(pressed.modifiers), pressed.key};
    const auto found = std::ranges::find_if(m_bindings, [&](const ShortcutBinding& binding) {
        return binding.chord == pressed || binding.chord == eitherSide;
    });
    return found != m_bindings.end() ? &*found : nullptr;
}

void HotkeyService::fire(ShortcutAction action) const
{
    switch (action) {
    case ShortcutAction::handsFree: return notify(onHandsFreeToggle);
    case ShortcutAction::askAnything: return notify(onAskAnythingToggle);
    case ShortcutAction::speakEnglish: return notify(onSpeakEnglishToggle);
    case ShortcutAction::pasteLast: return notify(onPasteLastResult);
    case ShortcutAction::translateSelection: return notify(onTranslateSelection);
    case ShortcutAction::screenshotTranslate: return notify(onScreenshotTranslate);
    }
}

} // namespace tavelin
