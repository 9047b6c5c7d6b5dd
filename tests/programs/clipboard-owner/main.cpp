// A program that holds the clipboard in the formats that it is given, each read from a file: clipboard-owner
// [--HABIT=FORMAT] FORMAT=FILE... It says "owner" once the clipboard is its own. From a SIGUSR1 to a SIGUSR2 it has
// the habit when that format is asked for: stop-before (stops before it answers), stop-during (stops part-way through
// the answer), quit-after (quits once it has answered), refuse, endless (hands it over in pieces, one every 2.5 s,
// without end), huge (hands over 1 GiB of it, as fast as it is taken) or bloated (answers at once with 264 MiB of it
// in one property, which no transfer in pieces bounds: from the SIGUSR1 it makes that on the window of the last to
// ask for the format, and moves it into the answer once it is made). With --slow=MILLISECONDS it answers every
// format that late, and with --drawable=FORMAT it offers PIXMAP or BITMAP from the start: a drawable that only it keeps
// alive (with --drawable= it offers no content at all). With --refuse-all= it refuses everything, its list of formats
// included. With --unlisted= its list of formats names none of them, though it hands each over when asked; with
// --crowded=COUNT the list names that many more formats, and with --numbers=COUNT that many numbers that are no atoms.
// With --long-names=COUNT it offers that many more formats, each with a name of 60,000 bytes of its own, made afresh by
// each run, and a few bytes in each. From a SIGUSR1 to a SIGUSR2, with --late=MILLISECONDS it answers every request
// that late, and ends on any error in doing so, as programs that keep Xlib's own handler do; and with
// --again=MICROSECONDS it copies again each time that it has handed over the last of its formats, after a pause that
// grows by 10 µs each time up to that many, and then starts again from none.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <poll.h>
#include <set>
#include <thread>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t misbehaving = 0;

struct Habit {
    QString name;
    QString format;
};

class Content : public QMimeData {
public:
    Habit habit;

    // Still listed among the formats, which is what a refusal is.
    bool hasFormat(const QString& format) const override
    {
        return !(misbehaving && habit.name == "refuse" && format == habit.format) && QMimeData::hasFormat(format);
    }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        if (misbehaving && habit.name == "slow")
            QThread::msleep(habit.format.toULong());
        if (!misbehaving || format != habit.format)
            return QMimeData::retrieveData(format, type);
        if (habit.name == "stop-before")
            std::raise(SIGSTOP);
        else if (habit.name == "stop-during")
            QTimer::singleShot(0, [] { std::raise(SIGSTOP); });
        else if (habit.name == "quit-after")
            QTimer::singleShot(0, [] { _exit(0); });
        return QMimeData::retrieveData(format, type);
    }
};

/// Serves the clipboard through Xlib itself, for habits that no toolkit would let a program have: transfers in pieces
/// that go on for ever or for a gigabyte, and drawables.
class RawOwner {
public:
    RawOwner(Habit habit, std::map<QByteArray, QByteArray> formats)
        : m_habit(std::move(habit))
        , m_formats(std::move(formats))
        , m_display(XOpenDisplay(nullptr))
    {
    }

    int run()
    {
        if (!m_display)
            return 1;
        // A receiver that has gone away mid-transfer is no reason to stop.
        if (m_habit.name != "late")
            XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        listExtras();
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(m_display, atom("CLIPBOARD"), m_window, CurrentTime);
        if (XGetSelectionOwner(m_display, atom("CLIPBOARD")) != m_window)
            return 1;
        std::puts("owner");
        std::fflush(stdout);
        for (;;) {
            pollfd server{ConnectionNumber(m_display), POLLIN, 0};
            poll(&server, 1, 50);
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                handle(event);
            }
            sendDuePieces();
            if (m_habit.name == "bloated" && misbehaving && m_lastAsker != None && !m_bloating.joinable())
                m_bloating = std::thread([this, requestor = m_lastAsker] { bloat(requestor); });
        }
    }

private:
    static constexpr qint64 pieceSize = 256 * 1024;
    static constexpr qint64 hugeSize = qint64{1} << 30;
    static constexpr qint64 bloatedSize = qint64{264} << 20;
    static constexpr qint64 bloatPieceSize = qint64{15} << 20;
    static constexpr qsizetype longNameSize = 60'000;
    static constexpr auto againStep = 10us;

    struct Transfer {
        Window requestor;
        Atom property;
        qint64 left;
        std::optional<Clock::time_point> due; ///< When the next piece goes, once the last one has been taken.
        bool finished = false;
    };

    Atom atom(const char* name) const { return XInternAtom(m_display, name, False); }

    void handle(const XEvent& event)
    {
        if (event.type == SelectionRequest)
            answer(event.xselectionrequest);
        else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete)
            pieceTaken(event.xproperty.window, event.xproperty.atom);
    }

    /// Made once, since interning a hundred thousand names takes a while.
    void listExtras()
    {
        const int count = m_habit.format.toInt();
        if (m_habit.name == "numbers") {
            // Far above any atom that the server will have made.
            for (int index = 0; index < count; ++index)
                m_extras.push_back(0x1000'0000 + index);
        } else if (m_habit.name == "crowded" || m_habit.name == "long-names") {
            std::vector<QByteArray> names;
            for (int index = 0; index < count; ++index)
                names.push_back(extraName(index));
            if (m_habit.name == "long-names")
                m_longNames.insert(names.begin(), names.end());
            std::vector<char*> pointers;
            for (QByteArray& name : names)
                pointers.push_back(name.data());
            std::vector<Atom> atoms(pointers.size());
            XInternAtoms(m_display, pointers.data(), count, False, atoms.data());
            m_extras.assign(atoms.begin(), atoms.end());
        }
    }

    QByteArray extraName(int index) const
    {
        if (m_habit.name == "crowded")
            return "application/x-crowd-" + QByteArray::number(index);
        const QByteArray start = "application/x-long-" + QByteArray::number(getpid()) + "-" + QByteArray::number(index);
        return start + QByteArray(longNameSize - start.size(), 'x');
    }

    /// Busy, since a sleep would overshoot steps this small.
    void copyAgain()
    {
        const auto pause = againStep * m_copiesAgain++;
        if (pause >= std::chrono::microseconds(m_habit.format.toInt()))
            m_copiesAgain = 0;
        const auto until = Clock::now() + pause;
        while (Clock::now() < until) {}
        XSetSelectionOwner(m_display, atom("CLIPBOARD"), m_window, CurrentTime);
        XFlush(m_display);
    }

    void answer(const XSelectionRequestEvent& request)
    {
        if (m_habit.name == "late" && misbehaving)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_habit.format.toInt()));
        const Atom property = request.property != None ? request.property : request.target;
        const QByteArray format = XGetAtomName(m_display, request.target);
        XEvent reply{};
        reply.xselection = {.type = SelectionNotify,
                            .requestor = request.requestor,
                            .selection = request.selection,
                            .target = request.target,
                            .property = deliver(format, request.requestor, property) ? property : None,
                            .time = request.time};
        XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
        XFlush(m_display);
        if (format == m_habit.format)
            m_lastAsker = request.requestor;
        if (m_habit.name == "again" && misbehaving && !m_formats.empty() && format == m_formats.rbegin()->first)
            copyAgain();
    }

    /// On a connection of its own, so that the owner answers meanwhile. Appended a request at a time: the server takes
    /// no larger one.
    void bloat(Window requestor)
    {
        Display* display = XOpenDisplay(nullptr);
        const QByteArray content = m_formats[m_habit.format.toLatin1()] + "~";
        const QByteArray piece = content.repeated(bloatPieceSize / content.size() + 1).left(bloatPieceSize);
        for (qint64 written = 0; written < bloatedSize; written += piece.size()) {
            XChangeProperty(display, requestor, XInternAtom(display, "_BLOATED", False), XA_STRING, 8,
                            written == 0 ? PropModeReplace : PropModeAppend,
                            reinterpret_cast<const unsigned char*>(piece.constData()), static_cast<int>(piece.size()));
        }
        XSync(display, False);
        XCloseDisplay(display);
        m_bloated = requestor;
    }

    bool deliver(const QByteArray& format, Window requestor, Atom property)
    {
        if (m_habit.name == "refuse-all")
            return false;
        if (format == "TARGETS") {
            std::vector<long> targets{static_cast<long>(atom("TARGETS")), static_cast<long>(atom("TIMESTAMP"))};
            for (const auto& entry : m_habit.name == "unlisted" ? decltype(m_formats){} : m_formats)
                targets.push_back(static_cast<long>(atom(entry.first.constData())));
            targets.insert(targets.end(), m_extras.begin(), m_extras.end());
            if (m_habit.name == "drawable" && !m_habit.format.isEmpty())
                targets.push_back(static_cast<long>(atom(m_habit.format.toLatin1().constData())));
            write(requestor, property, XA_ATOM, targets);
            return true;
        }
        if (format == "TIMESTAMP") {
            write(requestor, property, XA_INTEGER, {CurrentTime});
            return true;
        }
        if (m_habit.name == "drawable" && format == m_habit.format) {
            const unsigned depth = format == "BITMAP" ? 1 : DefaultDepth(m_display, DefaultScreen(m_display));
            if (m_drawable == None)
                m_drawable = XCreatePixmap(m_display, m_window, 8, 8, depth);
            write(requestor, property, format == "BITMAP" ? XA_BITMAP : XA_PIXMAP, {static_cast<long>(m_drawable)});
            return true;
        }
        if (m_longNames.contains(format)) {
            XChangeProperty(m_display, requestor, property, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>("part"), 4);
            return true;
        }
        const auto found = m_formats.find(format);
        if (found == m_formats.end())
            return false;
        if (m_habit.name == "bloated" && format == m_habit.format && m_bloated == requestor && misbehaving) {
            // Swapped in at once, however long it took to make.
            XChangeProperty(m_display, requestor, property, XA_STRING, 8, PropModeReplace, nullptr, 0);
            Atom both[] = {atom("_BLOATED"), property};
            XRotateWindowProperties(m_display, requestor, both, 2, 1);
            return true;
        }
        if (misbehaving && format == m_habit.format && (m_habit.name == "endless" || m_habit.name == "huge")) {
            // The announced size is only a lower bound, and that is all that it is here.
            XSelectInput(m_display, requestor, PropertyChangeMask);
            m_transfers.push_back({requestor, property, m_habit.name == "huge" ? hugeSize : -1});
            write(requestor, property, atom("INCR"), {static_cast<long>(found->second.size())});
            return true;
        }
        XChangeProperty(m_display, requestor, property, atom(format.constData()), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(found->second.constData()),
                        static_cast<int>(found->second.size()));
        return true;
    }

    void pieceTaken(Window requestor, Atom property)
    {
        for (Transfer& transfer : m_transfers) {
            if (transfer.requestor == requestor && transfer.property == property)
                transfer.due = Clock::now() + (transfer.left < 0 ? 2500ms : 0ms);
        }
        sendDuePieces();
    }

    void sendDuePieces()
    {
        if (m_transfers.empty())
            return;
        if (m_piece.isEmpty()) {
            const QByteArray content = m_formats[m_habit.format.toLatin1()] + "~";
            m_piece = content.repeated(pieceSize / content.size() + 1).left(pieceSize);
        }
        for (Transfer& transfer : m_transfers) {
            if (!transfer.due || *transfer.due > Clock::now())
                continue;
            transfer.due.reset();
            const QByteArrayView piece =
                QByteArrayView(m_piece).first(transfer.left < 0 ? pieceSize : std::min(pieceSize, transfer.left));
            XChangeProperty(m_display, transfer.requestor, transfer.property,
                            atom(m_habit.format.toLatin1().constData()), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(piece.data()), static_cast<int>(piece.size()));
            transfer.finished = piece.isEmpty();
            if (transfer.left > 0)
                transfer.left -= piece.size();
        }
        std::erase_if(m_transfers, [](const Transfer& transfer) { return transfer.finished; });
        XFlush(m_display);
    }

    void write(Window requestor, Atom property, Atom type, const std::vector<long>& values)
    {
        XChangeProperty(m_display, requestor, property, type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    }

    Habit m_habit;
    std::map<QByteArray, QByteArray> m_formats;
    Display* m_display;
    Window m_window = None;
    Pixmap m_drawable = None;
    Window m_lastAsker = None;
    std::thread m_bloating;
    std::atomic<Window> m_bloated = None; ///< Where the bloated answer waits, once it is made.
    QByteArray m_piece;
    std::vector<Transfer> m_transfers;
    std::vector<long> m_extras; ///< Listed beside the formats.
    std::set<QByteArray> m_longNames; ///< Those of the extras that it hands over.
    int m_copiesAgain = 0;
};

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGUSR1, [](int) { misbehaving = 1; });
    std::signal(SIGUSR2, [](int) { misbehaving = 0; });
    Habit habit;
    std::map<QByteArray, QByteArray> formats;
    for (const QString& argument : QStringList(argv + 1, argv + argc)) {
        if (argument.startsWith("--")) {
            habit = {argument.sliced(2).section('=', 0, 0), argument.section('=', 1)};
            continue;
        }
        QFile file(argument.section('=', 1));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        formats[argument.section('=', 0, 0).toLatin1()] = file.readAll();
    }
    static const QStringList rawHabits{"endless", "huge",    "bloated", "drawable",   "refuse-all", "unlisted",
                                       "crowded", "numbers", "late",    "long-names", "again"};
    if (rawHabits.contains(habit.name))
        return RawOwner(habit, formats).run();

    const QGuiApplication application(argc, argv);
    auto* content = new Content;
    content->habit = habit;
    for (const auto& [format, bytes] : formats)
        content->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(content);
    std::puts("owner");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
