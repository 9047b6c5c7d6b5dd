// A keyboard that the test plays, and that keeps the chords sent through it.
#pragma once

#include "base/Scheduler.h"
#include "platform/Keyboard.h"

#include <algorithm>

namespace tavelin::test {

class FakeKeyboard final : public Keyboard {
public:
    explicit FakeKeyboard(Scheduler& scheduler)
        : m_scheduler(scheduler)
    {
    }

    bool available = true; ///< For listening and for sending.
    std::vector<KeyChord> reserved;
    std::vector<KeyChord> sent;
    Callback<KeyChord> onSent;

    bool startListening(Callback<KeyboardEvent> listener) override
    {
        if (available)
            m_listener = std::move(listener);
        return available;
    }

    void stopListening() override
    {
        m_listener = nullptr;
        reserved.clear();
    }

    void reserve(std::vector<KeyChord> chords) override { reserved = std::move(chords); }

    void send(KeyChord chord, Callback<bool> completion) override
    {
        if (available) {
            sent.push_back(chord);
            notify(onSent, chord);
        }
        m_scheduler.post([completion, wasSent = available] { notify(completion, wasSent); });
    }

    bool isListening() const { return m_listener != nullptr; }

    /// From now on the user holds exactly these.
    void hold(Modifiers modifiers)
    {
        m_held = modifiers;
        raise(KeyboardEvent::Kind::modifiersChanged);
    }

    void press(Qt::Key key)
    {
        if (std::ranges::count(reserved, KeyChord{withoutSides(m_held), key}) > 0)
            raise(KeyboardEvent::Kind::reservedChord, key);
        else
            raise(key == Qt::Key_Escape ? KeyboardEvent::Kind::escape : KeyboardEvent::Kind::otherKey);
    }

    /// Presses and releases the modifiers, with the key between if there is one.
    void tap(Modifiers modifiers, Qt::Key key = Qt::Key_unknown)
    {
        hold(modifiers);
        if (key != Qt::Key_unknown)
            press(key);
        hold({});
    }

    void click() { raise(KeyboardEvent::Kind::interruption); }

private:
    void raise(KeyboardEvent::Kind kind, Qt::Key key = Qt::Key_unknown)
    {
        notify(m_listener, KeyboardEvent{kind, m_held, key, m_scheduler.now().sinceReference});
    }

    Scheduler& m_scheduler;
    Callback<KeyboardEvent> m_listener;
    Modifiers m_held;
};

} // namespace tavelin::test
