// The giving side of an X11 selection: holds content and hands it to the programs that ask, in pieces when it is large.
#pragma once

#include "platform/Clipboard.h"
#include "platform/linux/X11Connection.h"

#include <map>

union _XEvent;

namespace tavelin {

class X11SelectionOwner {
public:
    X11SelectionOwner(X11Connection& connection, X11ID window, X11ID selection);

    /// Takes the selection; with no items, leaves it without an owner. As of a server time, the server refuses to when
    /// the selection has changed hands since; 0 is the server's present time.
    void own(std::vector<ClipboardItem> items, Callback<ProcessID> onFetch, unsigned long serverTime = 0);
    bool isOwner() const;
    const std::vector<ClipboardItem>& items() const { return m_items; }

    void handle(const _XEvent& event);
    void setOwnedSince(unsigned long serverTime) { m_ownedSince = serverTime; }

private:
    struct Destination {
        X11ID window;
        X11ID property;

        auto operator<=>(const Destination&) const = default;
    };
    struct Transfer {
        X11Property content;
        qsizetype sent = 0;
    };
    /// The names of an item, as atoms.
    struct Atoms {
        X11ID format = 0;
        X11ID encoding = 0;
    };

    void letGo();
    void answer(const _XEvent& event);
    bool deliver(X11ID target, Destination destination);
    bool deliverSeveral(Destination destination);
    void sendNextPiece(Destination destination);
    void write(Destination destination, X11ID type, int unitBits, QByteArrayView bytes);
    void write(Destination destination, X11ID type, const std::vector<X11ID>& values);

    X11Connection& m_connection;
    X11ID m_window;
    X11ID m_selection;
    unsigned long m_ownedSince = 0;
    std::vector<ClipboardItem> m_items;
    std::vector<Atoms> m_atoms; ///< One for each item: its names are another program's, and can be long.
    Callback<ProcessID> m_onFetch;
    std::map<Destination, Transfer> m_transfers;
};

} // namespace tavelin
