#include "platform/linux/X11Connection.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XRes.h>

namespace tavelin {

namespace {

/// Longer than the name of any format or property that programs share. Another program names its formats as it likes,
/// up to 64 KiB each and hundreds of fresh ones with every copy, and those names are needed only while they are held.
constexpr qsizetype keptNameLength = 256;
/// Far more names than the desktop's programs use between them. Past it the cache starts anew, and the names in use
/// come back to it with a round trip each.
constexpr qsizetype keptNamesLimit = 1024;

} // namespace

std::vector<X11ID> X11Property::identifiers() const
{
    std::vector<X11ID> values(unitBits == 32 ? bytes.size() / sizeof(X11ID) : 0);
    if (!values.empty())
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(X11ID));
    return values;
}

int X11Property::bytesPerUnit(int unitBits)
{
    return unitBits == 32 ? static_cast<int>(sizeof(long)) : unitBits / 8;
}

std::unique_ptr<X11Connection> X11Connection::open()
{
    // Xlib's own handler would end the process.
    [[maybe_unused]] static const XErrorHandler replaced = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // Once the display is gone, as at a logout, so is the session. Xlib's own handler calls `exit` from the thread of
    // whichever connection found it out, while the main thread goes on or exits too, and the two crash on each other:
    // end at once instead, once what was logged is out.
    [[maybe_unused]] static const XIOErrorHandler ended = XSetIOErrorHandler([](Display*) -> int {
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    });
    Display* display = XOpenDisplay(nullptr);
    return display ? std::make_unique<X11Connection>(display) : nullptr;
}

X11Connection::X11Connection(Display* display)
    : m_display(display)
{
}

X11Connection::~X11Connection()
{
    XCloseDisplay(m_display);
}

X11ID X11Connection::root() const
{
    return XDefaultRootWindow(m_display);
}

X11ID X11Connection::atom(const QByteArray& name)
{
    if (const auto known = m_atoms.constFind(name); known != m_atoms.cend())
        return *known;
    const X11ID found = XInternAtom(m_display, name.constData(), False);
    remember(name, found);
    return found;
}

std::vector<X11ID> X11Connection::atoms(const QByteArrayList& names)
{
    std::vector<X11ID> found(names.size(), None);
    std::vector<qsizetype> asked;
    std::vector<char*> unknown;
    for (qsizetype index = 0; index < names.size(); ++index) {
        if (const auto known = m_atoms.constFind(names[index]); known != m_atoms.cend()) {
            found[index] = *known;
        } else {
            asked.push_back(index);
            // Only read, though Xlib's signature does not say so; a copy would double names that can be megabytes.
            unknown.push_back(const_cast<char*>(names[index].constData()));
        }
    }
    std::vector<X11ID> interned(unknown.size(), None);
    if (!unknown.empty())
        XInternAtoms(m_display, unknown.data(), static_cast<int>(unknown.size()), False, interned.data());
    for (std::size_t index = 0; index < asked.size(); ++index) {
        found[asked[index]] = interned[index];
        remember(names[asked[index]], interned[index]);
    }
    return found;
}

void X11Connection::remember(const QByteArray& name, X11ID atom)
{
    if (name.size() > keptNameLength || atom == None)
        return;
    if (m_atoms.size() >= keptNamesLimit)
        m_atoms.clear();
    m_atoms.insert(name, atom);
}

QByteArray X11Connection::nameOf(X11ID atom) const
{
    char* name = XGetAtomName(m_display, atom);
    const auto release = qScopeGuard([name] { XFree(name); });
    return name;
}

QByteArrayList X11Connection::namesOf(const std::vector<X11ID>& atoms) const
{
    std::vector<X11ID> asked = atoms;
    std::vector<char*> names(asked.size());
    XGetAtomNames(m_display, asked.data(), static_cast<int>(asked.size()), names.data());
    QByteArrayList found;
    for (char* name : names) {
        found << QByteArray(name);
        XFree(name);
    }
    return found;
}

std::optional<X11Property> X11Connection::property(X11ID window, X11ID name, qsizetype largest) const
{
    return read(window, name, largest, false);
}

std::optional<X11Property> X11Connection::propertyStart(X11ID window, X11ID name, qsizetype largest) const
{
    return read(window, name, largest, true);
}

std::optional<X11Property> X11Connection::read(X11ID window, X11ID name, qsizetype largest, bool cut) const
{
    // Counted in 32-bit units of the server's: one past `largest` bytes of 8-bit data, and more than enough of wider;
    // or, for a cut, `largest` bytes of 8-bit data.
    constexpr long everything = std::numeric_limits<int>::max() / 4;
    const long length = static_cast<long>(std::min<qsizetype>(everything, largest / 4 + (cut ? 0 : 1)));
    X11Property found;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(m_display, window, name, 0, length, False, AnyPropertyType, &found.type,
                                          &found.unitBits, &count, &remaining, &data);
    const auto release = qScopeGuard([data] { XFree(data); });
    if (status != Success || found.type == None)
        return std::nullopt;
    const int unitBytes = X11Property::bytesPerUnit(found.unitBits);
    const qsizetype size = static_cast<qsizetype>(count) * unitBytes;
    if (!cut && (size > largest || (remaining > 0 && length < everything)))
        return std::nullopt;
    // Wider units take more room here than on the server.
    found.bytes = QByteArray(reinterpret_cast<const char*>(data), std::min(size, largest - largest % unitBytes));
    return found;
}

qsizetype X11Connection::propertySize(X11ID window, X11ID name) const
{
    X11ID type = None;
    int unitBits = 8;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(m_display, window, name, 0, 0, False, AnyPropertyType, &type, &unitBits,
                                          &count, &remaining, &data);
    XFree(data);
    if (status != Success || type == None)
        return 0;
    const auto units = static_cast<qsizetype>(remaining) / (unitBits / 8);
    return units * X11Property::bytesPerUnit(unitBits);
}

std::vector<X11ID> X11Connection::identifiers(X11ID window, const QByteArray& propertyName, std::size_t most)
{
    const qsizetype largest = static_cast<qsizetype>(most) * qsizetype{sizeof(X11ID)};
    return propertyStart(window, atom(propertyName), largest).value_or(X11Property{}).identifiers();
}

ProcessID X11Connection::processOf(X11ID window) const
{
    XResClientIdSpec wanted{.client = window, .mask = XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    if (window == None || XResQueryClientIds(m_display, 1, &wanted, &count, &values) != Success)
        return unknownProcess;
    const ProcessID process = count > 0 ? XResGetClientPid(values) : unknownProcess;
    XResClientIdsDestroy(count, values);
    return std::max(process, unknownProcess);
}

bool X11Connection::selectRawEvents(std::initializer_list<int> types)
{
    int ignored = 0;
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(m_display, "XInputExtension", &m_inputExtension, &ignored, &ignored)
        || XIQueryVersion(m_display, &major, &minor) != Success)
        return false;

    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    for (const int type : types)
        XISetMask(bits.data(), type);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    XISelectEvents(m_display, root(), &mask, 1);
    XSync(m_display, False);
    return true;
}

bool isWaylandSession()
{
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace tavelin
