#include "platform/linux/X11SelectionOwner.h"

#include <algorithm>
#include <span>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tavelin {

namespace {

/// Fits into a request of any server, and is a whole number of units.
constexpr qsizetype pieceSize = 192 * 1024;
/// The most pairs of a target and a property that one request for several may list. Programs ask for a few; a long list
/// would keep the clipboard's thread from everything else while it is served.
constexpr qsizetype severalLimit = 256;

} // namespace

X11SelectionOwner::X11SelectionOwner(X11Connection& connection, X11ID window, X11ID selection)
    : m_connection(connection)
    , m_window(window)
    , m_selection(selection)
{
}

void X11SelectionOwner::own(std::vector<ClipboardItem> items, Callback<ProcessID> onFetch, unsigned long serverTime)
{
    m_items = std::move(items);
    m_onFetch = std::move(onFetch);
    QByteArrayList names;
    for (const ClipboardItem& item : m_items)
        names << item.format << item.encoding;
    const std::vector<X11ID> atoms = m_connection.atoms(names);
    m_atoms.clear();
    for (std::size_t index = 0; index + 1 < atoms.size(); index += 2)
        m_atoms.push_back({atoms[index], atoms[index + 1]});
    XSetSelectionOwner(m_connection.display(), m_selection, m_items.empty() ? None : m_window, serverTime);
    if (!isOwner())
        letGo();
}

void X11SelectionOwner::letGo()
{
    m_items.clear();
    m_atoms.clear();
    m_onFetch = nullptr;
}

bool X11SelectionOwner::isOwner() const
{
    return XGetSelectionOwner(m_connection.display(), m_selection) == m_window;
}

void X11SelectionOwner::handle(const XEvent& event)
{
    switch (event.type) {
    case SelectionRequest:
        // The server marks none of its own as sent: another program sent this one straight to our window, naming as
        // the one who asks whichever window it likes, and a fetch by that window's program would be believed.
        if (!event.xany.send_event)
            answer(event);
        break;
    case SelectionClear:
        // We may have taken it again since.
        if (!isOwner())
            letGo();
        break;
    case PropertyNotify:
        if (event.xproperty.state == PropertyDelete)
            sendNextPiece({event.xproperty.window, event.xproperty.atom});
        break;
    case DestroyNotify:
        std::erase_if(m_transfers,
                      [&](const auto& entry) { return entry.first.window == event.xdestroywindow.window; });
        break;
    }
}

void X11SelectionOwner::answer(const XEvent& event)
{
    const XSelectionRequestEvent& request = event.xselectionrequest;
    const Destination destination{request.requestor, request.property != None ? request.property : request.target};
    const bool delivered = request.target == m_connection.atom("MULTIPLE") ? deliverSeveral(destination)
                                                                           : deliver(request.target, destination);
    XEvent reply{};
    reply.xselection = {.type = SelectionNotify,
                        .requestor = request.requestor,
                        .selection = request.selection,
                        .target = request.target,
                        .property = delivered ? destination.property : None,
                        .time = request.time};
    XSendEvent(m_connection.display(), request.requestor, False, NoEventMask, &reply);
}

bool X11SelectionOwner::deliver(X11ID target, Destination destination)
{
    if (target == m_connection.atom("TARGETS")) {
        std::vector targets{target, m_connection.atom("MULTIPLE"), m_connection.atom("TIMESTAMP")};
        std::ranges::transform(m_atoms, std::back_inserter(targets), &Atoms::format);
        write(destination, XA_ATOM, targets);
        return true;
    }
    if (target == m_connection.atom("TIMESTAMP")) {
        write(destination, XA_INTEGER, {m_ownedSince});
        return true;
    }

    const auto held = std::ranges::find(m_atoms, target, &Atoms::format);
    if (held == m_atoms.end())
        return false;
    const ClipboardItem& item = m_items[static_cast<std::size_t>(held - m_atoms.begin())];
    const X11ID type = held->encoding;
    if (item.bytes.size() <= pieceSize) {
        write(destination, type, item.unitBits, item.bytes);
    } else {
        XSelectInput(m_connection.display(), destination.window, PropertyChangeMask | StructureNotifyMask);
        m_transfers[destination] = {{type, item.unitBits, item.bytes}};
        write(destination, m_connection.atom("INCR"), {static_cast<X11ID>(item.bytes.size())});
    }
    if (m_onFetch)
        m_onFetch(m_connection.processOf(destination.window));
    return true;
}

// The property lists pairs of a target and the property that it is wanted in. A longer list than we serve is refused
// unread.
bool X11SelectionOwner::deliverSeveral(Destination destination)
{
    const std::optional<X11Property> list = m_connection.property(destination.window, destination.property,
                                                                  2 * severalLimit * X11Property::bytesPerUnit(32));
    if (!list)
        return false;
    std::vector<X11ID> pairs = list->identifiers();
    for (std::size_t index = 0; index + 1 < pairs.size(); index += 2) {
        if (!deliver(pairs[index], {destination.window, pairs[index + 1]}))
            pairs[index + 1] = None;
    }
    write(destination, list->type, pairs);
    return true;
}

// The receiver asks for each piece by deleting the one before; an empty piece ends the transfer.
void X11SelectionOwner::sendNextPiece(Destination destination)
{
    const auto found = m_transfers.find(destination);
    if (found == m_transfers.end())
        return;
    auto& [content, sent] = found->second;
    const auto piece = QByteArrayView(content.bytes).sliced(sent, std::min(pieceSize, content.bytes.size() - sent));
    write(destination, content.type, content.unitBits, piece);
    sent += piece.size();
    if (piece.empty())
        m_transfers.erase(found);
}

void X11SelectionOwner::write(Destination destination, X11ID type, int unitBits, QByteArrayView bytes)
{
    XChangeProperty(m_connection.display(), destination.window, destination.property, type, unitBits, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()) / X11Property::bytesPerUnit(unitBits));
}

void X11SelectionOwner::write(Destination destination, X11ID type, const std::vector<X11ID>& values)
{
    const auto bytes = std::as_bytes(std::span(values));
    write(destination, type, 32, QByteArrayView(bytes.data(), std::ssize(bytes)));
}

} // namespace tavelin
