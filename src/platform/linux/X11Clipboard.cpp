#include "platform/linux/X11Clipboard.h"

#include "base/Log.h"
#include "platform/linux/X11SelectionOwner.h"
#include "platform/linux/X11Thread.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace tavelin {

namespace {

constexpr Logger log{"Clipboard"};

/// The longest that an owner may stay silent. It may have to encode a large image first.
constexpr Seconds answerLimit = 3s;
/// The longest that all the answers of one save or read may take together. A word processor hands over the eleven
/// formats of a long document with a picture in 2.5 to 4 s, most of it spent making rich text; a user who waits much
/// longer for the paste has moved on.
constexpr Seconds fetchingLimit = 8s;
/// The most that one save or read takes in. That document comes to 70 MiB in all its formats, and a large screenshot
/// offered in several image formats to more.
constexpr qsizetype fetchingSizeLimit = qsizetype{256} << 20;
constexpr Seconds handOverLimit = 1s;
/// The longest list of formats that is taken in. Real programs offer a few dozen; a longer list would take a round trip
/// for each, and could not be kept whole anyway.
constexpr qsizetype listedFormatsLimit = 512;

constexpr auto utf8Format = "UTF8_STRING";
constexpr auto latin1Format = "STRING";

/// These are questions or commands to the owner.
bool isContent(const QByteArray& target)
{
    static const QByteArrayList others{"",       "TARGETS",          "MULTIPLE",       "TIMESTAMP", "SAVE_TARGETS",
                                       "DELETE", "INSERT_SELECTION", "INSERT_PROPERTY"};
    return !others.contains(target);
}

/// These name something that only the owner keeps alive, which is worth nothing once it has let go.
bool canBeKept(const QByteArray& format)
{
    return format != "PIXMAP" && format != "BITMAP";
}

/// Qt's own appending copies the whole buffer each time that it has to grow, and holds it twice for that moment; a
/// reserve lets the allocator move its pages instead.
void appendGrowing(QByteArray& bytes, const QByteArray& piece)
{
    if (bytes.capacity() - bytes.size() < piece.size())
        bytes.reserve(std::max(bytes.size() + piece.size(), 2 * bytes.capacity()));
    bytes.append(piece);
}

std::vector<ClipboardItem> itemsOf(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::vector<ClipboardItem> items{{utf8Format, bytes, utf8Format}, {"TEXT", bytes, utf8Format}};
    for (const char* format : {"text/plain;charset=utf-8", "text/plain"})
        items.push_back({format, bytes, format});
    if (QString::fromLatin1(text.toLatin1()) == text)
        items.push_back({latin1Format, text.toLatin1(), latin1Format});
    return items;
}

} // namespace

/// Everything but `thread` belongs to that thread.
class X11Clipboard::Worker {
public:
    Worker(std::unique_ptr<X11Connection> connection, Selection selection);

    Executor& thread() { return m_thread; }

    std::optional<ChangeCount> offer(const QString& text, std::optional<ChangeCount> unchangedSince,
                                     Callback<ProcessID> onFetch);
    ClipboardText readText();
    SavedClipboard save();
    void restore(std::vector<ClipboardItem> items, ChangeCount unchangedSince);
    void handOver();

private:
    /// What we have asked an owner for, and how far its answer has come.
    struct Request {
        X11ID target = None;
        X11ID property = None;
        bool answered = false;
        bool pieceWaiting = false;
    };
    /// Why nothing more is asked of the owner in this save or read.
    enum class Stop { none, silent, late, large, crowded };
    /// As the owner lists it, by the atom that it gave: the name, which another program chose, can be long.
    struct Format {
        X11ID atom = None;
        QByteArray name;
    };

    void handle(XEvent& event);
    std::optional<unsigned long> serverTime();
    void seeEveryChangeOfThisMoment();
    X11ID currentOwner();
    void ask(X11ID selection, X11ID target);
    bool awaitOwner(const std::function<bool()>& condition);
    std::optional<X11Property> takeAnswer(qsizetype taken, qsizetype room);
    bool fits(qsizetype size, qsizetype room);
    void beginFetching();
    Format named(const QByteArray& name) { return {m_connection->atom(name), name}; }
    std::optional<ClipboardItem> fetch(const Format& format, qsizetype largest = std::numeric_limits<qsizetype>::max());
    void abandonRequest();
    std::optional<std::vector<Format>> listedFormats();

    std::unique_ptr<X11Connection> m_connection;
    Display* m_display;
    X11ID m_selection;
    X11ID m_window;
    /// Where owners put their answers. It lives as long as we do: an owner that answers late must not fail to write.
    X11ID m_requestor;
    X11ID m_answerProperty = None;
    X11ID m_clockProperty = None; ///< Written to learn the server's time.
    int m_clockReadings = 0; ///< Those asked for and not yet told.
    unsigned long m_clock = 0; ///< The server's time, as last told.
    /// Properties whose answers were given up on, and are thrown away as they come.
    std::set<X11ID> m_abandonedProperties;
    int m_ownerChangeEvents = 0;
    unsigned long m_changedAt = 0; ///< The server's time of the last change of owner.
    X11SelectionOwner m_owner;
    ChangeCount m_changeCount = 0;
    ClipboardText m_lastOffer;
    Request m_request;
    QDeadlineTimer m_fetchingDeadline;
    qsizetype m_bytesLeft = 0;
    Stop m_stop = Stop::none;
    X11Thread m_thread;
};

X11Clipboard::Worker::Worker(std::unique_ptr<X11Connection> connection, Selection selection)
    : m_connection(std::move(connection))
    , m_display(m_connection->display())
    , m_selection(m_connection->atom(selection == Selection::clipboard ? "CLIPBOARD" : "PRIMARY"))
    , m_window(XCreateSimpleWindow(m_display, m_connection->root(), 0, 0, 1, 1, 0, 0, 0))
    , m_requestor(XCreateSimpleWindow(m_display, m_connection->root(), 0, 0, 1, 1, 0, 0, 0))
    , m_answerProperty(m_connection->atom("_TAVELIN_ANSWER_0"))
    , m_clockProperty(m_connection->atom("_TAVELIN_CLOCK"))
    , m_owner(*m_connection, m_window, m_selection)
    , m_thread(*m_connection, [this](XEvent& event) { handle(event); })
{
    int ignored = 0;
    XFixesQueryExtension(m_display, &m_ownerChangeEvents, &ignored);
    XFixesSelectSelectionInput(m_display, m_window, m_selection, XFixesSetSelectionOwnerNotifyMask);
    XSelectInput(m_display, m_requestor, PropertyChangeMask);
    // Learns the time that stands in for the last change until one is seen.
    m_thread.post([this] { serverTime(); });
}

/// Also brings the change count up to date, as of that time: the server tells it after every change before it. It may
/// tell a time a little earlier than the true one, never a later.
std::optional<unsigned long> X11Clipboard::Worker::serverTime()
{
    // Writing nothing over nothing changes nothing, yet the server tells the time of it.
    ++m_clockReadings;
    XChangeProperty(m_display, m_requestor, m_clockProperty, XA_INTEGER, 32, PropModeReplace, nullptr, 0);
    if (!m_thread.waitFor(answerLimit, [this] { return m_clockReadings == 0; }))
        return std::nullopt;
    return m_clock;
}

/// A claim is made as of the last change seen, so that the server refuses it once a later copy has landed. A copy made
/// within the same millisecond carries the same time, though, and the claim would take its place: so the look at the
/// changes is made once that millisecond has passed.
void X11Clipboard::Worker::seeEveryChangeOfThisMoment()
{
    // The server's time counts milliseconds in 32 bits, and starts again from none every 49 days.
    const auto isPastLastChange = [this](unsigned long now) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(m_changedAt)) > 0;
    };
    const QDeadlineTimer deadline(wholeMilliseconds(answerLimit));
    for (std::optional<unsigned long> now = serverTime(); now && !isPastLastChange(*now) && !deadline.hasExpired();
         now = serverTime())
        m_thread.waitFor(1ms, [] { return false; });
}

void X11Clipboard::Worker::handle(XEvent& event)
{
    if (event.type == m_ownerChangeEvents + XFixesSelectionNotify) {
        ++m_changeCount;
        m_changedAt = reinterpret_cast<XFixesSelectionNotifyEvent&>(event).selection_timestamp;
        m_owner.setOwnedSince(m_changedAt);
    } else if (event.type == SelectionNotify && event.xselection.requestor == m_requestor) {
        const XSelectionEvent& answer = event.xselection;
        const bool refusal = answer.property == None && answer.target == m_request.target;
        if (refusal || answer.property == m_request.property)
            m_request.answered = true;
    } else if (event.type == PropertyNotify && event.xproperty.window == m_requestor) {
        const bool newValue = event.xproperty.state == PropertyNewValue;
        if (m_request.answered && event.xproperty.atom == m_request.property && newValue)
            m_request.pieceWaiting = true;
        // Deleting it also asks for the next piece of a transfer, which lets the owner finish.
        else if (newValue && m_abandonedProperties.contains(event.xproperty.atom))
            XDeleteProperty(m_display, m_requestor, event.xproperty.atom);
        // Only the server tells the time: another program could send a made-up one.
        else if (newValue && event.xproperty.atom == m_clockProperty && !event.xproperty.send_event
                 && m_clockReadings > 0) {
            --m_clockReadings;
            m_clock = event.xproperty.time;
            // Until a change is seen, the time of the last is unknown, and a claim as of the server's present time
            // would take the clipboard from a copy made just after the look at it. Any change made after this time is
            // seen, so it stands in.
            if (m_changedAt == 0)
                m_changedAt = m_clock;
        }
    } else {
        m_owner.handle(event);
    }
}

/// Also brings the change count up to date, as of just before the look: a change that lands after it is one that the
/// count has yet to see. Counted after the look, a copy made in between would seem to be older than the owner found.
X11ID X11Clipboard::Worker::currentOwner()
{
    m_thread.catchUp();
    return XGetSelectionOwner(m_display, m_selection);
}

void X11Clipboard::Worker::ask(X11ID selection, X11ID target)
{
    m_request = {target, m_answerProperty};
    XDeleteProperty(m_display, m_requestor, m_request.property);
    XConvertSelection(m_display, selection, target, m_request.property, m_requestor, CurrentTime);
}

/// False once the owner has been silent too long, or the save or read as a whole has: what comes after that is not
/// taken.
bool X11Clipboard::Worker::awaitOwner(const std::function<bool()>& condition)
{
    const Seconds left = std::chrono::milliseconds(m_fetchingDeadline.remainingTime());
    if (m_stop == Stop::none) {
        const bool met = m_thread.waitFor(std::min(answerLimit, left), condition);
        if (m_fetchingDeadline.hasExpired())
            m_stop = Stop::late;
        else if (!met)
            m_stop = Stop::silent;
    }
    return m_stop == Stop::none;
}

/// Only what fits beside the `taken` bytes is read: an owner can make one answer, or one piece, as large as the server
/// will hold.
std::optional<X11Property> X11Clipboard::Worker::takeAnswer(qsizetype taken, qsizetype room)
{
    const qsizetype size = m_connection->propertySize(m_requestor, m_request.property);
    std::optional<X11Property> answer;
    if (fits(taken + size, room)) {
        answer = m_connection->property(m_requestor, m_request.property, size);
        // It grew between the two looks.
        if (!answer && size > 0)
            m_stop = Stop::large;
    }
    m_request.pieceWaiting = false;
    XDeleteProperty(m_display, m_requestor, m_request.property);
    return answer;
}

bool X11Clipboard::Worker::fits(qsizetype size, qsizetype room)
{
    if (size > room)
        m_stop = Stop::large;
    return m_stop == Stop::none;
}

void X11Clipboard::Worker::beginFetching()
{
    m_fetchingDeadline.setRemainingTime(wholeMilliseconds(fetchingLimit));
    m_bytesLeft = fetchingSizeLimit;
    m_stop = Stop::none;
}

/// Takes in no more than `largest` bytes of it.
std::optional<ClipboardItem> X11Clipboard::Worker::fetch(const Format& format, qsizetype largest)
{
    if (m_stop == Stop::none && m_fetchingDeadline.hasExpired())
        m_stop = Stop::late;
    if (m_stop != Stop::none)
        return std::nullopt;
    const qsizetype room = std::min(m_bytesLeft, largest);
    ask(m_selection, format.atom);
    std::optional<X11Property> answer =
        awaitOwner([this] { return m_request.answered; }) ? takeAnswer(0, room) : std::nullopt;

    QByteArray bytes;
    if (answer && answer->type == m_connection->atom("INCR")) {
        // The owner announces at least as much as it will send.
        const std::vector<X11ID> announced = answer->identifiers();
        const bool mayFit = announced.empty() || fits(static_cast<qsizetype>(announced.front()), room);
        do {
            const bool arrived = mayFit && awaitOwner([this] { return m_request.pieceWaiting; });
            answer = arrived ? takeAnswer(bytes.size(), room) : std::nullopt;
            appendGrowing(bytes, answer ? answer->bytes : QByteArray());
        } while (answer && !answer->bytes.isEmpty());
    } else if (answer) {
        bytes = answer->bytes;
    }
    if (m_stop != Stop::none) {
        abandonRequest();
        return std::nullopt;
    }
    if (!answer)
        return std::nullopt;
    m_bytesLeft -= bytes.size();
    // Most owners give a format as its own type, and its name need not be asked for nor held twice.
    const QByteArray encoding = answer->type == format.atom ? format.name : m_connection->nameOf(answer->type);
    return ClipboardItem{format.name, bytes, encoding, answer->unitBits};
}

// After an answer that was given up on, the owner may still write it, or go on handing it over in pieces. Its writes
// must succeed, since many programs end on a failed one; later questions are answered in a property of their own.
void X11Clipboard::Worker::abandonRequest()
{
    m_abandonedProperties.insert(m_answerProperty);
    XDeleteProperty(m_display, m_requestor, m_answerProperty);
    m_answerProperty = m_connection->atom("_TAVELIN_ANSWER_" + QByteArray::number(m_abandonedProperties.size()));
    m_request = {};
}

/// Nothing when the owner gives no list. Each format is named once, however often it is listed.
std::optional<std::vector<X11Clipboard::Worker::Format>> X11Clipboard::Worker::listedFormats()
{
    const std::optional<ClipboardItem> list =
        fetch(named("TARGETS"), listedFormatsLimit * X11Property::bytesPerUnit(32));
    if (m_stop == Stop::large)
        m_stop = Stop::crowded;
    if (!list)
        return std::nullopt;
    std::vector<X11ID> distinct;
    std::set<X11ID> seen;
    for (const X11ID target : X11Property{None, list->unitBits, list->bytes}.identifiers()) {
        if (seen.insert(target).second)
            distinct.push_back(target);
    }
    const QByteArrayList names = m_connection->namesOf(distinct);
    std::vector<Format> formats;
    for (qsizetype index = 0; index < names.size(); ++index) {
        if (isContent(names[index]))
            formats.push_back({distinct[static_cast<std::size_t>(index)], names[index]});
    }
    return formats;
}

std::optional<ChangeCount> X11Clipboard::Worker::offer(const QString& text, std::optional<ChangeCount> unchangedSince,
                                                       Callback<ProcessID> onFetch)
{
    seeEveryChangeOfThisMoment();
    if (unchangedSince && m_changeCount != *unchangedSince) {
        log("The clipboard changed after it was saved, so the text is not lent");
        return std::nullopt;
    }
    // As of the last change seen, so that the server refuses the claim when a copy lands after this look.
    m_owner.own(itemsOf(text), std::move(onFetch), unchangedSince ? m_changedAt : 0);
    if (currentOwner() != m_window)
        return std::nullopt;
    // A copy that lands after that look makes the count move past this, and the restore then leaves it.
    m_lastOffer = {.text = text, .changeCount = m_changeCount};
    return m_changeCount;
}

ClipboardText X11Clipboard::Worker::readText()
{
    const X11ID owner = currentOwner();
    beginFetching();
    ClipboardText found{.owner = m_connection->processOf(owner), .changeCount = m_changeCount};
    if (owner == m_window) {
        const auto item = std::ranges::find(m_owner.items(), utf8Format, &ClipboardItem::format);
        found.text = item != m_owner.items().end() ? QString::fromUtf8(item->bytes) : QString();
        return found;
    }
    // Some owners answer every question with the one thing that they have, be it an image.
    for (const char* format : {utf8Format, latin1Format}) {
        const std::optional<ClipboardItem> item = found.text.isEmpty() ? fetch(named(format)) : std::nullopt;
        if (item && item->encoding == utf8Format)
            found.text = QString::fromUtf8(item->bytes);
        else if (item && item->encoding == latin1Format)
            found.text = QString::fromLatin1(item->bytes);
    }
    return found;
}

SavedClipboard X11Clipboard::Worker::save()
{
    const X11ID owner = currentOwner();
    SavedClipboard saved{.changeCount = m_changeCount};
    if (owner == m_window) {
        saved.items = m_owner.items();
    } else if (owner != None) {
        // A refused format is left out. Past a silence or a bound nothing more is asked: the save can no longer be
        // whole.
        beginFetching();
        const std::optional<std::vector<Format>> listed = listedFormats();
        // An owner that gives no list, or lists no content, may still have text when it is asked, as `readText` asks.
        const bool listsNothing = listed && listed->empty();
        const std::vector<Format> asked =
            listed && !listsNothing ? *listed : std::vector{named(utf8Format), named(latin1Format)};
        for (const Format& format : asked) {
            std::optional<ClipboardItem> item = canBeKept(format.name) ? fetch(format) : std::nullopt;
            if (item)
                saved.items.push_back(std::move(*item));
        }
        // What was offered and is not kept would be lost with the owner's content.
        const bool keptSomething = listsNothing || !saved.items.empty();
        // Formats fetched after another copy, or after the owner quit, are not what the user had: a mixture.
        const bool sameContent = currentOwner() == owner && m_changeCount == saved.changeCount;
        saved.whole = m_stop == Stop::none && keptSomething && sameContent;
        if (m_stop == Stop::silent)
            log("The owner stopped answering after {} formats", saved.items.size());
        else if (m_stop == Stop::late)
            log("The owner took longer than {} s to hand over its formats", fixed(fetchingLimit.count(), 0));
        else if (m_stop == Stop::large)
            log("The clipboard holds more than {} MiB", fetchingSizeLimit >> 20);
        else if (m_stop == Stop::crowded)
            log("The owner offers more than {} formats", listedFormatsLimit);
        else if (!keptSomething)
            log("None of the formats that the owner offers can be kept");
        else if (!sameContent)
            log("The clipboard changed while it was being saved");
    }
    return saved;
}

void X11Clipboard::Worker::restore(std::vector<ClipboardItem> items, ChangeCount unchangedSince)
{
    seeEveryChangeOfThisMoment();
    // A copy that lands after this look, even while the text is read below, is newer: the server refuses a claim as of
    // this time then.
    const unsigned long lookedAt = m_changedAt;
    // Some clipboard managers take every new content over as their own, which leaves it the same.
    const auto onlyChangedHands = [&] {
        return m_lastOffer.changeCount == unchangedSince && readText().text == m_lastOffer.text;
    };
    if (m_changeCount == unchangedSince || onlyChangedHands())
        m_owner.own(std::move(items), nullptr, lookedAt);
    m_lastOffer = {};
}

void X11Clipboard::Worker::handOver()
{
    if (!m_owner.isOwner())
        return;
    ask(m_connection->atom("CLIPBOARD_MANAGER"), m_connection->atom("SAVE_TARGETS"));
    m_thread.waitFor(handOverLimit, [this] { return m_request.answered; });
}

X11Clipboard::X11Clipboard(Executor& home, Selection selection)
    : m_home(home)
    , m_selection(selection)
{
}

X11Clipboard::~X11Clipboard()
{
    if (m_worker && m_selection == Selection::clipboard)
        m_worker->thread().post([worker = m_worker.get()] { worker->handOver(); });
}

template <class Result, class Work>
void X11Clipboard::run(Work work, Callback<Result> completion)
{
    if (!m_worker) {
        std::unique_ptr<X11Connection> connection = X11Connection::open();
        if (!connection)
            return m_home.post([completion] { notify(completion, Result{}); });
        m_worker = std::make_unique<Worker>(std::move(connection), m_selection);
    }
    runInBackground(
        m_worker->thread(), m_home, [worker = m_worker.get(), work] { return std::invoke(work, *worker); },
        [completion = std::move(completion)](Result result) { notify(completion, std::move(result)); });
}

void X11Clipboard::setText(const QString& text)
{
    offer(text, std::nullopt, nullptr, nullptr);
}

void X11Clipboard::offerText(const QString& text, ChangeCount unchangedSince,
                             Callback<std::optional<ChangeCount>> completion, Callback<ProcessID> onFetch)
{
    offer(text, unchangedSince, std::move(completion), std::move(onFetch));
}

void X11Clipboard::offer(const QString& text, std::optional<ChangeCount> unchangedSince,
                         Callback<std::optional<ChangeCount>> completion, Callback<ProcessID> onFetch)
{
    Callback<ProcessID> forward;
    if (onFetch)
        forward = [&home = m_home, onFetch](ProcessID process) { home.post([onFetch, process] { onFetch(process); }); };
    run([text, unchangedSince, forward](Worker& worker) { return worker.offer(text, unchangedSince, forward); },
        std::move(completion));
}

void X11Clipboard::readText(Callback<ClipboardText> completion)
{
    run(&Worker::readText, std::move(completion));
}

void X11Clipboard::save(Callback<SavedClipboard> completion)
{
    run(&Worker::save, std::move(completion));
}

void X11Clipboard::restore(std::vector<ClipboardItem> items, ChangeCount unchangedSince)
{
    if (!m_worker)
        return;
    m_worker->thread().post([worker = m_worker.get(), items = std::move(items), unchangedSince]() mutable {
        worker->restore(std::move(items), unchangedSince);
    });
}

} // namespace tavelin
