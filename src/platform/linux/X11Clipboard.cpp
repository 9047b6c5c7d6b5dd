#include "platform/linux/X11Clipboard.h"

#include "base/Log.h"
#include "platform/linux/X11SelectionOwner.h"
#include "platform/linux/X11Thread.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace tavelin {

namespace {

constexpr Logger log{"Clipboard"};

/// The longest that an owner may stay silent. It may have to encode a large image first.
constexpr Seconds answerLimit = 3s;
constexpr Seconds handOverLimit = 1s;

constexpr auto utf8Format = "UTF8_STRING";
constexpr auto latin1Format = "STRING";

/// These are questions or commands to the owner, or name something that only it keeps alive.
bool isContent(const QByteArray& target)
{
    static const QByteArrayList others{"",       "TARGETS",          "MULTIPLE",        "TIMESTAMP", "SAVE_TARGETS",
                                       "DELETE", "INSERT_SELECTION", "INSERT_PROPERTY", "PIXMAP",    "BITMAP"};
    return !others.contains(target);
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

    std::optional<ChangeCount> offer(const QString& text, Callback<ProcessID> onFetch);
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

    void handle(XEvent& event);
    X11ID currentOwner();
    bool ask(X11ID selection, X11ID target, Seconds limit);
    std::optional<X11Property> takeAnswer();
    std::optional<ClipboardItem> fetch(const QByteArray& format);
    QByteArrayList offeredFormats();

    std::unique_ptr<X11Connection> m_connection;
    Display* m_display;
    X11ID m_selection;
    X11ID m_window;
    int m_ownerChangeEvents = 0;
    X11SelectionOwner m_owner;
    ChangeCount m_changeCount = 0;
    ClipboardText m_lastOffer;
    Request m_request;
    unsigned m_requestsMade = 0;
    bool m_ownerIsSilent = false;
    X11Thread m_thread;
};

X11Clipboard::Worker::Worker(std::unique_ptr<X11Connection> connection, Selection selection)
    : m_connection(std::move(connection))
    , m_display(m_connection->display())
    , m_selection(m_connection->atom(selection == Selection::clipboard ? "CLIPBOARD" : "PRIMARY"))
    , m_window(XCreateSimpleWindow(m_display, m_connection->root(), 0, 0, 1, 1, 0, 0, 0))
    , m_owner(*m_connection, m_window, m_selection)
    , m_thread(*m_connection, [this](XEvent& event) { handle(event); })
{
    int ignored = 0;
    XFixesQueryExtension(m_display, &m_ownerChangeEvents, &ignored);
    XFixesSelectSelectionInput(m_display, m_window, m_selection, XFixesSetSelectionOwnerNotifyMask);
    XSelectInput(m_display, m_window, PropertyChangeMask);
}

void X11Clipboard::Worker::handle(XEvent& event)
{
    if (event.type == m_ownerChangeEvents + XFixesSelectionNotify) {
        ++m_changeCount;
        m_owner.setOwnedSince(reinterpret_cast<XFixesSelectionNotifyEvent&>(event).selection_timestamp);
    } else if (event.type == SelectionNotify) {
        const XSelectionEvent& answer = event.xselection;
        const bool refusal = answer.property == None && answer.target == m_request.target;
        if (refusal || answer.property == m_request.property)
            m_request.answered = true;
    } else if (event.type == PropertyNotify && event.xproperty.window == m_window) {
        if (m_request.answered && event.xproperty.atom == m_request.property
            && event.xproperty.state == PropertyNewValue)
            m_request.pieceWaiting = true;
    } else {
        m_owner.handle(event);
    }
}

/// Also brings the change count up to date.
X11ID X11Clipboard::Worker::currentOwner()
{
    const X11ID owner = XGetSelectionOwner(m_display, m_selection);
    m_thread.catchUp();
    m_ownerIsSilent = false;
    return owner;
}

bool X11Clipboard::Worker::ask(X11ID selection, X11ID target, Seconds limit)
{
    // The properties take turns, so that a late answer is not mistaken for that to a newer question.
    constexpr unsigned propertyCount = 64;
    m_request = {target, m_connection->atom("_TAVELIN_ANSWER_" + QByteArray::number(++m_requestsMade % propertyCount))};
    XDeleteProperty(m_display, m_window, m_request.property);
    XConvertSelection(m_display, selection, target, m_request.property, m_window, CurrentTime);
    return m_thread.waitFor(limit, [this] { return m_request.answered; });
}

std::optional<X11Property> X11Clipboard::Worker::takeAnswer()
{
    std::optional<X11Property> answer = m_connection->property(m_window, m_request.property);
    m_request.pieceWaiting = false;
    XDeleteProperty(m_display, m_window, m_request.property);
    return answer;
}

std::optional<ClipboardItem> X11Clipboard::Worker::fetch(const QByteArray& format)
{
    m_ownerIsSilent = m_ownerIsSilent || !ask(m_selection, m_connection->atom(format), answerLimit);
    std::optional<X11Property> answer = m_ownerIsSilent ? std::nullopt : takeAnswer();

    QByteArray bytes;
    if (answer && answer->type == m_connection->atom("INCR")) {
        do {
            m_ownerIsSilent = !m_thread.waitFor(answerLimit, [this] { return m_request.pieceWaiting; });
            answer = m_ownerIsSilent ? std::nullopt : takeAnswer();
            bytes += answer ? answer->bytes : QByteArray();
        } while (answer && !answer->bytes.isEmpty());
    } else if (answer) {
        bytes = answer->bytes;
    }
    if (!answer)
        return std::nullopt;
    return ClipboardItem{format, bytes, m_connection->nameOf(answer->type), answer->unitBits};
}

QByteArrayList X11Clipboard::Worker::offeredFormats()
{
    const std::optional<ClipboardItem> list = fetch("TARGETS");
    if (!list)
        return {utf8Format, latin1Format};
    QByteArrayList formats;
    for (const X11ID target : X11Property{None, list->unitBits, list->bytes}.identifiers()) {
        if (const QByteArray name = m_connection->nameOf(target); isContent(name) && !formats.contains(name))
            formats << name;
    }
    return formats;
}

std::optional<ChangeCount> X11Clipboard::Worker::offer(const QString& text, Callback<ProcessID> onFetch)
{
    m_owner.own(itemsOf(text), std::move(onFetch));
    if (currentOwner() != m_window)
        return std::nullopt;
    m_lastOffer = {.text = text, .changeCount = m_changeCount};
    return m_changeCount;
}

ClipboardText X11Clipboard::Worker::readText()
{
    const X11ID owner = currentOwner();
    ClipboardText found{.owner = m_connection->processOf(owner), .changeCount = m_changeCount};
    if (owner == m_window) {
        const auto item = std::ranges::find(m_owner.items(), utf8Format, &ClipboardItem::format);
        found.text = item != m_owner.items().end() ? QString::fromUtf8(item->bytes) : QString();
        return found;
    }
    // Some owners answer every question with the one thing that they have, be it an image.
    for (const char* format : {utf8Format, latin1Format}) {
        const std::optional<ClipboardItem> item = found.text.isEmpty() ? fetch(format) : std::nullopt;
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
        // A refused format is left out. Past a silence nothing more is asked: the save can no longer be whole.
        for (const QByteArray& format : offeredFormats()) {
            if (std::optional<ClipboardItem> item = fetch(format))
                saved.items.push_back(std::move(*item));
        }
        const bool silent = m_ownerIsSilent;
        // Formats fetched after another copy, or after the owner quit, are not what the user had: a mixture.
        const bool sameContent = currentOwner() == owner && m_changeCount == saved.changeCount;
        saved.whole = !silent && sameContent;
        if (silent)
            log("The owner stopped answering after {} formats", saved.items.size());
        else if (!sameContent)
            log("The clipboard changed while it was being saved");
    }
    return saved;
}

void X11Clipboard::Worker::restore(std::vector<ClipboardItem> items, ChangeCount unchangedSince)
{
    m_thread.catchUp();
    // Some clipboard managers take every new content over as their own, which leaves it the same.
    const auto onlyChangedHands = [&] {
        return m_lastOffer.changeCount == unchangedSince && readText().text == m_lastOffer.text;
    };
    if (m_changeCount == unchangedSince || onlyChangedHands())
        m_owner.own(std::move(items), nullptr);
    m_lastOffer = {};
}

void X11Clipboard::Worker::handOver()
{
    if (m_owner.isOwner())
        ask(m_connection->atom("CLIPBOARD_MANAGER"), m_connection->atom("SAVE_TARGETS"), handOverLimit);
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
    offerText(text, nullptr, nullptr);
}

void X11Clipboard::offerText(const QString& text, Callback<std::optional<ChangeCount>> completion,
                             Callback<ProcessID> onFetch)
{
    Callback<ProcessID> forward;
    if (onFetch)
        forward = [&home = m_home, onFetch](ProcessID process) { home.post([onFetch, process] { onFetch(process); }); };
    run([text, forward](Worker& worker) { return worker.offer(text, forward); }, std::move(completion));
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
