// The keyboard of the whole desktop: watching it, keeping chords from other applications, and pressing keys.
#pragma once

#include "base/Callback.h"
#include "base/Date.h"

#include <QFlags>

#include <vector>

namespace tavelin {

/// The values are those of stored shortcuts. Here Fn is Right Ctrl, Option is Alt and Command is Super.
enum class Modifier : unsigned {
    shift = 0x20000,
    control = 0x40000,
    option = 0x80000,
    command = 0x100000,
    fn = 0x800000,
    /// Each accompanies `option`, for the shortcuts that care which of the two keys it is.
    leftOption = 0x20,
    rightOption = 0x40,
};
Q_DECLARE_FLAGS(Modifiers, Modifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(Modifiers)

constexpr Modifiers withoutSides(Modifiers modifiers)
{
    return modifiers & ~(Modifier::leftOption | Modifier::rightOption);
}

struct KeyChord {
    Modifiers modifiers;
    Qt::Key key = Qt::Key_unknown;

    bool operator==(const KeyChord&) const = default;
};

/// What the user did. It names no key but those of the reserved chords, so what they type never leaves this layer.
struct KeyboardEvent {
    enum class Kind {
        modifiersChanged,
        reservedChord,
        escape,
        otherKey,
        /// A mouse button, or keys of our own: the modifiers that are down were not meant as a shortcut.
        interruption,
    };

    Kind kind = Kind::otherKey;
    Modifiers modifiers; ///< Those held once the event has happened.
    Qt::Key key = Qt::Key_unknown; ///< Of a reserved chord.
    Seconds time{}; ///< When it happened, from an arbitrary start.
};

class Keyboard {
public:
    virtual ~Keyboard() = default;

    /// False when the keyboard cannot be watched. Events are queued on the main thread; a held key does not repeat.
    virtual bool startListening(Callback<KeyboardEvent> listener) = 0;
    /// Also gives up the reserved chords.
    virtual void stopListening() = 0;
    /// Replaces the chords that are reported by name and kept from the focused application.
    virtual void reserve(std::vector<KeyChord> chords) = 0;

    /// Presses the chord in the focused application, whatever the user still holds. Tells whether it could be sent.
    virtual void send(KeyChord chord, Callback<bool> completion) = 0;
};

} // namespace tavelin
