/*
 * Follows the keyboard through raw XInput 2 events and key grabs, and types chords through XTest.
 * The public methods post tasks to a worker, which has its own connection and thread; events and
 * results come back through the home executor. Raw and grabbed events both end in keyDown and
 * keyUp, which keep the set of held keys that modifiers and chord matches are worked out from.
 * Typed strokes are told from the user's by their serial numbers and stay out of that set.
 * Reserving chords does not make a worker, so it has an effect only after listening or sending has
 * made one.
 */
#include "platform/linux/X11Keyboard.h"

#include "base/Log.h"
#include "platform/linux/X11Keymap.h"
#include "platform/linux/X11Thread.h"

#include <bitset>
#include <ranges>
#include <set>

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace tavelin {

namespace {

constexpr Logger log{"Keyboard"};

using Code = X11Keymap::Code;
using Codes = std::bitset<X11Keymap::codeCount>;
using Kind = KeyboardEvent::Kind;

/// Where no layout has Latin letters, some toolkits do not know Ctrl+V and Ctrl+C; all know their older equivalents.
KeyChord withoutLetters(KeyChord chord)
{
    if (chord == KeyChord{Modifier::control, Qt::Key_V})
        return {Modifier::shift, Qt::Key_Insert};
    if (chord == KeyChord{Modifier::control, Qt::Key_C})
        return {Modifier::control, Qt::Key_Insert};
    return chord;
}

} // namespace

/// Everything but `post` belongs to the worker's thread.
class X11Keyboard::Worker {
public:
    explicit Worker(std::unique_ptr<X11Connection> connection);

    void post(Task task) { m_thread.post(std::move(task)); }

    void setListener(Callback<KeyboardEvent> listener);
    void reserve(std::vector<KeyChord> chords);
    bool send(KeyChord chord);

private:
    using Grab = std::pair<Code, unsigned>;
    struct Stroke {
        Code code;
        bool down;
    };

    void handle(XEvent& event);
    void handleRaw(const XIRawEvent& event);
    void handleGrabbed(const XKeyEvent& event);
    void keyDown(Code code);
    void keyUp(Code code);
    void forgetMissedReleases();
    void report(Kind kind, Qt::Key key = Qt::Key_unknown) const;
    void updateGrabs();
    std::vector<Code> keysInTheWay(Modifiers wanted) const;
    std::vector<Stroke> strokesToRelease(const std::vector<Code>& keys) const;
    void inject(const std::vector<Stroke>& strokes);
    Modifiers heldModifiers() const;
    Codes keysDownNow() const;
    // The range is half open and starts out empty, so before the first injection no event counts
    // as ours.
    bool isOurs(unsigned long serial) const { return serial >= m_firstOwnSerial && serial < m_endOfOwnSerials; }

    std::unique_ptr<X11Connection> m_connection;
    Display* m_display;
    int m_keymapEventType = 0;
    X11Keymap m_keymap;
    Callback<KeyboardEvent> m_listener;
    std::vector<KeyChord> m_reserved;
    // What updateGrabs last asked for, kept so that the next call can release what is no longer
    // wanted.
    std::set<Grab> m_grabs;
    // Built from events, not asked of the server, so it can lag behind when a release goes
    // missing.
    Codes m_down;
    Codes m_swallowed; ///< The keys of reserved chords, while they are down.
    // Server time of the user's latest event, which report passes on; our own strokes leave it
    // alone.
    Time m_eventTime = 0;
    unsigned long m_firstOwnSerial = 0;
    unsigned long m_endOfOwnSerials = 0;
    // Declared last, so that it is made after the members its handler uses and destroyed before
    // them.
    X11Thread m_thread;
};

X11Keyboard::Worker::Worker(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
    , m_display(m_connection->display())
    , m_thread(*m_connection, [this](XEvent& event) { handle(event); })
{
    constexpr unsigned keymapChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbQueryExtension(m_display, nullptr, &m_keymapEventType, nullptr, nullptr, nullptr);
    XkbSelectEvents(m_display, XkbUseCoreKbd, keymapChanges, keymapChanges);
    // A held key then repeats as presses without releases in between, which keyDown can drop
    // because the key is already down.
    XkbSetDetectableAutoRepeat(m_display, True, nullptr);
    m_keymap = X11Keymap(*m_connection);
}

void X11Keyboard::Worker::setListener(Callback<KeyboardEvent> listener)
{
    m_listener = std::move(listener);
    // A key held since before this call counts as up until another press of it arrives.
    m_down.reset();
    m_swallowed.reset();
    if (m_listener)
        m_connection->selectRawEvents({XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress});
    else
        m_connection->selectRawEvents({});
}

void X11Keyboard::Worker::reserve(std::vector<KeyChord> chords)
{
    m_reserved = std::move(chords);
    updateGrabs();
}

// The grabs are permanent and synchronous: the server holds each press back until we have said whose it is. That is
// the only way to tell Right Ctrl + Space from Left Ctrl + Space before the application has seen it.
void X11Keyboard::Worker::updateGrabs()
{
    std::set<Grab> wanted;
    for (const KeyChord& chord : m_reserved) {
        // A key that the layout lacks gets no grab. Any other gets one for each modifier state
        // that the keymap lists, since a grab matches its state exactly.
        if (const std::optional<Code> code = m_keymap.codeOf(chord.key)) {
            for (const unsigned state : m_keymap.statesOf(chord.modifiers))
                wanted.emplace(*code, state);
        }
    }
    // After a keymap change the old codes are in m_grabs but not in the wanted set, so they are
    // released here.
    for (const auto& [code, state] : m_grabs) {
        if (!wanted.contains({code, state}))
            XUngrabKey(m_display, code, state, m_connection->root());
    }
    // Grabbing again what we already hold merely renews it. The pointer stays free while a grabbed
    // press freezes the keyboard, until handleGrabbed answers with XAllowEvents.
    for (const auto& [code, state] : wanted)
        XGrabKey(m_display, code, state, m_connection->root(), False, GrabModeAsync, GrabModeSync);
    m_grabs = std::move(wanted);
}

void X11Keyboard::Worker::handle(XEvent& event)
{
    if (event.type == GenericEvent && event.xcookie.extension == m_connection->inputExtension()) {
        // Our own strokes can be dropped here outright, as nothing waits for an answer to a raw
        // event.
        if (event.xcookie.data && !isOurs(event.xcookie.serial))
            handleRaw(*static_cast<const XIRawEvent*>(event.xcookie.data));
    } else if (event.type == KeyPress || event.type == KeyRelease) {
        handleGrabbed(event.xkey);
    } else if (event.type == m_keymapEventType) {
        // Key codes may have moved with the new layout, so the grabs must be worked out again from
        // the new keymap.
        m_keymap = X11Keymap(*m_connection);
        updateGrabs();
    }
}

void X11Keyboard::Worker::handleRaw(const XIRawEvent& event)
{
    m_eventTime = event.time;
    if (event.evtype == XI_RawButtonPress) {
        // A click without modifiers is not reported.
        if (heldModifiers())
            report(Kind::interruption);
    } else if (std::in_range<Code>(event.detail)) {
        // The range check comes first because a larger number would be cut down to the code of
        // some other key.
        const auto code = static_cast<Code>(event.detail);
        event.evtype == XI_RawKeyPress ? keyDown(code) : keyUp(code);
    }
    forgetMissedReleases();
}

// While one of our grabs is active, keys come this way only.
void X11Keyboard::Worker::handleGrabbed(const XKeyEvent& event)
{
    const auto code = static_cast<Code>(event.keycode);
    // Our own strokes must not change the key state, but their presses still need the answer
    // below, or the keyboard would stay frozen.
    if (!isOurs(event.serial)) {
        m_eventTime = event.time;
        event.type == KeyPress ? keyDown(code) : keyUp(code);
    }
    // Must follow keyDown, which marks the key as swallowed if it completes a reserved chord.
    // AsyncKeyboard keeps such a press from the application, and ReplayKeyboard hands any other on
    // to it. Repeats find the mark still set and are kept back too.
    if (event.type == KeyPress)
        XAllowEvents(m_display, m_swallowed[code] ? AsyncKeyboard : ReplayKeyboard, event.time);
}

void X11Keyboard::Worker::keyDown(Code code)
{
    if (m_down[code])
        return;
    // Set before any report, so that a modifier's own press already counts among the held
    // modifiers.
    m_down[code] = true;
    if (m_keymap.modifiersOf(code))
        return report(Kind::modifiersChanged);

    const Modifiers held = withoutSides(heldModifiers());
    for (const KeyChord& chord : m_reserved) {
        // The modifiers must match exactly: one more held than the chord names, and it is not this
        // chord. The first match wins.
        if (chord.modifiers == held && m_keymap.codeOf(chord.key) == code) {
            m_swallowed[code] = true;
            return report(Kind::reservedChord, chord.key);
        }
    }
    report(m_keymap.isEscape(code) ? Kind::escape : Kind::otherKey);
}

void X11Keyboard::Worker::keyUp(Code code)
{
    const bool wasDown = m_down[code];
    m_down[code] = false;
    m_swallowed[code] = false;
    // A release whose press was never seen, or that send has already accounted for, reports
    // nothing.
    if (wasDown && m_keymap.modifiersOf(code))
        report(Kind::modifiersChanged);
}

// A release can get lost, as when the user switches to a text console; the modifier would then spoil every shortcut.
void X11Keyboard::Worker::forgetMissedReleases()
{
    // Spares a round trip to the server while at most one key is down. If Ctrl's release was lost
    // and A is pressed, two keys are down here but only A on the server, so Ctrl is the missed
    // one.
    if (m_down.count() < 2)
        return;
    const Codes missed = m_down & ~keysDownNow();
    // The server's answer is newer than the events we have handled: a release that seems missed
    // may still be in the queue, so the decision waits.
    if (missed.none() || XPending(m_display) > 0)
        return;
    m_down &= ~missed;
    m_swallowed &= ~missed;
    report(Kind::interruption);
    report(Kind::modifiersChanged);
}

void X11Keyboard::Worker::report(Kind kind, Qt::Key key) const
{
    notify(m_listener, KeyboardEvent{kind, heldModifiers(), key, std::chrono::milliseconds(m_eventTime)});
}

Modifiers X11Keyboard::Worker::heldModifiers() const
{
    // Collected from the keys each time, so a modifier held with two keys stays until both are up.
    Modifiers held;
    for (std::size_t code = 0; code < m_down.size(); ++code) {
        if (m_down[code])
            held |= m_keymap.modifiersOf(static_cast<Code>(code));
    }
    return held;
}

Codes X11Keyboard::Worker::keysDownNow() const
{
    std::array<char, X11Keymap::codeCount / 8> bytes{};
    XQueryKeymap(m_display, bytes.data());
    Codes down;
    // Each byte holds eight keys, lowest bit first: code 37 is bit 5 of byte 4.
    for (std::size_t code = 0; code < down.size(); ++code)
        down[code] = (bytes[code / 8] >> (code % 8)) & 1;
    return down;
}

// Modifiers would change the chord's meaning, and the key of a reserved chord would direct it to our own grab. Right
// Ctrl may stay down for a chord with Ctrl: it may be the tap that starts the next dictation.
std::vector<Code> X11Keyboard::Worker::keysInTheWay(Modifiers wanted) const
{
    const Codes down = keysDownNow();
    std::vector<Code> keys;
    for (std::size_t index = 0; index < down.size(); ++index) {
        const auto code = static_cast<Code>(index);
        const Modifiers modifiers = down[code] ? m_keymap.modifiersOf(code) : Modifiers();
        // Modifiers go to the front and swallowed keys to the back: with modifiers 37 and 50 and
        // swallowed key 65 the order is 50, 37, 65. A modifier that the chord itself wants is
        // released as well, and send then presses it anew.
        if (m_swallowed[code])
            keys.push_back(code);
        else if (modifiers && !(modifiers == Modifier::fn && wanted.testFlag(Modifier::control)))
            keys.insert(keys.begin(), code);
    }
    return keys;
}

// Alt or Super coming up with nothing pressed since they went down would open a menu, so Ctrl goes in between.
auto X11Keyboard::Worker::strokesToRelease(const std::vector<Code>& keys) const -> std::vector<Stroke>
{
    const std::optional<Code> control = m_keymap.codeOf(Modifier::control);
    std::vector<Stroke> strokes;
    for (const Code code : keys) {
        // With Ctrl on code 37 and Alt on 64, releasing Alt becomes 37 down, 37 up, 64 up. A
        // layout without Ctrl gets the bare release.
        if (control && m_keymap.modifiersOf(code).testAnyFlags(Modifier::option | Modifier::command))
            strokes.insert(strokes.end(), {{*control, true}, {*control, false}});
        strokes.push_back({code, false});
    }
    return strokes;
}

// An event bears the number of the last request that the server had from us, which marks those that we caused.
void X11Keyboard::Worker::inject(const std::vector<Stroke>& strokes)
{
    m_firstOwnSerial = XNextRequest(m_display);
    for (const Stroke& stroke : strokes)
        XTestFakeKeyEvent(m_display, stroke.code, stroke.down, CurrentTime);
    m_endOfOwnSerials = XNextRequest(m_display);
    // Moves the request number past the range. With strokes numbered 100 and 101 the end is 102;
    // without this request the user's next key would still bear 101 and be taken for ours.
    XNoOp(m_display);
    m_thread.catchUp();
}

bool X11Keyboard::Worker::send(KeyChord chord)
{
    m_thread.catchUp();
    if (!m_keymap.hasLatinLetters())
        chord = withoutLetters(chord);
    XkbStateRec state{};
    XkbGetState(m_display, XkbUseCoreKbd, &state);
    // Looked up in the active layout group, since the same letter can sit on different keys in
    // different layouts.
    const std::optional<Code> key = m_keymap.codeOf(chord.key, state.group);
    if (!key)
        return false;

    std::vector<Code> keys;
    for (const Modifier modifier : {Modifier::control, Modifier::option, Modifier::command, Modifier::shift}) {
        if (!chord.modifiers.testFlag(modifier))
            continue;
        const std::optional<Code> code = m_keymap.codeOf(modifier);
        // All codes are found before anything is injected, so a chord that cannot be typed in full
        // leaves the keyboard untouched.
        if (!code)
            return false;
        keys.push_back(*code);
    }
    keys.push_back(*key);

    const std::vector<Code> inTheWay = keysInTheWay(chord.modifiers);
    std::vector<Stroke> strokes = strokesToRelease(inTheWay);
    // The chord closes in reverse: Ctrl+V becomes Ctrl down, V down, V up, Ctrl up.
    for (const Code code : keys)
        strokes.push_back({code, true});
    for (const Code code : keys | std::views::reverse)
        strokes.push_back({code, false});
    inject(strokes);

    if (!inTheWay.empty())
        report(Kind::interruption);
    // Our releases are skipped when their events arrive, so the held keys are updated by hand.
    // They are not pressed again afterwards, and the user's real release then finds the key
    // already up.
    for (const Code code : inTheWay)
        keyUp(code);
    return true;
}

X11Keyboard::X11Keyboard(Executor& home)
    : m_home(home)
{
}

X11Keyboard::~X11Keyboard() = default;

X11Keyboard::Worker* X11Keyboard::worker()
{
    if (!m_worker) {
        std::unique_ptr<X11Connection> connection = X11Connection::open();
        int ignored = 0;
        // Selecting no events still checks the XInput version and stores the extension number that
        // handle compares with. If anything is lacking no worker is kept, and the next call tries
        // again.
        if (connection && connection->selectRawEvents({})
            && XTestQueryExtension(connection->display(), &ignored, &ignored, &ignored, &ignored))
            m_worker = std::make_unique<Worker>(std::move(connection));
    }
    return m_worker.get();
}

bool X11Keyboard::canListen()
{
    // On Wayland this stops before any connection is opened; send has no such check.
    if (!isWaylandSession() && worker())
        return true;
    if (!std::exchange(m_loggedObstacle, true)) {
        log("Global shortcuts are unavailable: {}",
            isWaylandSession() ? "a Wayland desktop shows no program the keys of another; choose an X11 session"
                               : "there is no X11 display with XInput 2 and XTest");
    }
    return false;
}

bool X11Keyboard::startListening(Callback<KeyboardEvent> listener)
{
    if (!canListen())
        return false;
    m_listening.revoke();
    // Runs on the worker's thread and only posts, so the listener itself runs on the home
    // executor.
    const auto forward = [&home = m_home, listener = m_listening.guard(std::move(listener))](KeyboardEvent event) {
        home.post([listener = listener, event]() mutable { listener(event); });
    };
    m_worker->post([worker = m_worker.get(), forward] { worker->setListener(forward); });
    return true;
}

void X11Keyboard::stopListening()
{
    m_listening.revoke();
    // Posted ahead of the listener's removal, so the grabs are given up too and the chords reach
    // applications again.
    reserve({});
    if (m_worker)
        m_worker->post([worker = m_worker.get()] { worker->setListener(nullptr); });
}

void X11Keyboard::reserve(std::vector<KeyChord> chords)
{
    if (m_worker)
        m_worker->post([worker = m_worker.get(), chords = std::move(chords)] { worker->reserve(chords); });
}

void X11Keyboard::send(KeyChord chord, Callback<bool> completion)
{
    // Even this failure is posted, so the completion does not run inside the call.
    if (!worker())
        return m_home.post([completion = std::move(completion)] { notify(completion, false); });
    m_worker->post([&home = m_home, worker = m_worker.get(), chord, completion = std::move(completion)]() mutable {
        // The capture is evaluated here, so the chord is typed on the worker's thread and only the
        // result travels home.
        home.post([sent = worker->send(chord), completion = std::move(completion)] { notify(completion, sent); });
    });
}

} // namespace tavelin
