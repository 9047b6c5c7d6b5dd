// A connection of our own to the X server, for use by one thread at a time.
#pragma once

#include "platform/ProcessID.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

struct _XDisplay;

namespace tavelin {

/// Names a window or an atom.
using X11ID = unsigned long;

struct X11Property {
    X11ID type = 0;
    int unitBits = 8;
    QByteArray bytes; ///< As Xlib lays them out: each 32-bit unit takes a `long`.

    std::vector<X11ID> identifiers() const;
    static int bytesPerUnit(int unitBits);
};

class X11Connection {
public:
    /// Null without a display. A request that fails, say for a window that has just closed, simply has no effect.
    static std::unique_ptr<X11Connection> open();
    explicit X11Connection(_XDisplay* display);
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;
    ~X11Connection();

    _XDisplay* display() const { return m_display; }
    X11ID root() const;

    /// Short names are kept once asked for, up to a bound: those of the formats and properties that every program uses.
    X11ID atom(const QByteArray& name);
    /// In one round trip for all that are not kept.
    std::vector<X11ID> atoms(const QByteArrayList& names);
    QByteArray nameOf(X11ID atom) const;
    /// In one round trip; empty for a number that names no atom.
    QByteArrayList namesOf(const std::vector<X11ID>& atoms) const;

    /// Nothing when it is missing, or holds more than `largest` bytes as they are laid out here, which are then not
    /// read: another program can make a property as large as the server will hold.
    std::optional<X11Property> property(X11ID window, X11ID name,
                                        qsizetype largest = std::numeric_limits<qsizetype>::max()) const;
    /// Its first bytes, at most `largest` as they are laid out here, which may end in the middle of a character: for
    /// a text of which the start is enough, however much more another program put there.
    std::optional<X11Property> propertyStart(X11ID window, X11ID name, qsizetype largest) const;
    /// The bytes that `property` would give, without reading them; 0 when it is missing.
    qsizetype propertySize(X11ID window, X11ID name) const;
    /// The first `most` of a list: any program can make its own window's list as long as the server will hold. A
    /// window's types or states come to a few.
    std::vector<X11ID> identifiers(X11ID window, const QByteArray& propertyName, std::size_t most = 64);
    /// As the server knows it, which unlike a window's own claim is also right for a program in a sandbox.
    ProcessID processOf(X11ID window) const;

    /// Replaces the set of XInput 2 raw events that this connection gets. False when the server is too old for them.
    bool selectRawEvents(std::initializer_list<int> types);
    /// Tells XInput's events from others; valid after `selectRawEvents`.
    int inputExtension() const { return m_inputExtension; }

private:
    /// As `propertyStart` when `cut`, else as `property`.
    std::optional<X11Property> read(X11ID window, X11ID name, qsizetype largest, bool cut) const;
    void remember(const QByteArray& name, X11ID atom);

    _XDisplay* m_display;
    QHash<QByteArray, X11ID> m_atoms;
    int m_inputExtension = 0;
};

/// There the X server, if any, sees only the keys and windows of other X programs.
bool isWaylandSession();

} // namespace tavelin
