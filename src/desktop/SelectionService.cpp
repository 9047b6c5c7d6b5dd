/*
 * Reads the frontmost application and its focused element, and fetches the selected text. Context
 * and bounds come from one reading of the target. A copy takes a turn on the clipboard, reads the
 * target, saves the clipboard, sends the copy key and polls for a change, then restores what was
 * saved. Where no key can be sent or the clipboard cannot be saved whole, it reads the selection
 * directly. All these paths end in finishCopy, which gives the turn back and reports. A copy that
 * may still arrive late is dealt with afterwards, in a turn of its own.
 */
#include "desktop/SelectionService.h"

#include "base/Text.h"
#include "desktop/Target.h"
#include "desktop/TurnQueue.h"
#include "model/FocusedTextRules.h"
#include "model/L10n.h"

#include <QCoreApplication>

namespace tavelin {

namespace {

constexpr qsizetype htmlLimit = 2000;
/// It goes with every request and into the history, and another program can make it as long as it likes.
constexpr qsizetype windowTitleLimit = 1000;
// The wait between sending the copy key and looking at the clipboard.
constexpr Seconds copyDelay = 100ms;
// A further wait before the key is sent again.
constexpr Seconds retryDelay = 60ms;
/// Longer, and the user might have copied something on purpose.
constexpr Seconds lateCopyLimit = 1s;

ActiveAppSnapshot snapshotOf(const RunningApplication& running)
{
    const Application& application = running.application;
    const auto startOf = [](const QString& whole) { return text::prefix(whole, windowTitleLimit); };
    return ActiveAppSnapshot::init(application.name.value_or(unknownAppName), application.bundleIdentifier,
                                   running.windowTitle.transform(startOf));
}

// Text and selection keep their end, HTML its beginning. The counts are taken from the whole
// strings: a text of 5000 characters is cut to its last 1000, but characterCount stays 5000.
FocusedTextContext contextOf(const FocusedElement& element)
{
    const auto lengthOf = [](const QString& whole) { return static_cast<qint64>(text::length(whole)); };
    const auto tailOf = [](const QString& whole) { return text::suffix(whole, SelectionService::contextTextLimit); };
    return {
        .text = element.value.transform(tailOf),
        .selectedText = element.selectedText.transform(tailOf),
        .characterCount = element.value.transform(lengthOf),
        .html = element.html.transform([](const QString& whole) { return text::prefix(whole, htmlLimit); }),
        .htmlCharacterCount = element.html.transform(lengthOf),
        .elementRole = element.role,
        .elementTitle = element.title,
        .elementEditable = inferElementEditable(element.role, element.editable),
        .documentTitle = element.documentTitle,
        .documentDomain = documentDomain(element.documentURL),
        .documentURL = element.documentURL,
    };
}

FocusReading readingOf(const Target& target)
{
    FocusReading reading{.app = snapshotOf(target.app)};
    if (!target.element)
        return reading;
    const FocusedTextContext context = contextOf(*target.element);
    // Filled before the privacy gate is asked, so that the access decision still has a role and a
    // domain when the gate withholds the rest.
    reading.accessContext =
        FocusedTextContext{.elementRole = context.elementRole, .documentDomain = context.documentDomain};
    if (mayCaptureFocusedText(reading.app.bundleIdentifier, reading.app.windowTitle, context))
        reading.context = context;
    return reading;
}

std::optional<QPointF> pointBelowSelection(const FocusedElement& element)
{
    // Missing bounds become an empty rectangle, so both cases give no point. Bounds at (10, 20), 5
    // wide and 4 high, give (12.5, 24).
    const QRectF bounds = element.selectionBounds.value_or(QRect());
    if (bounds.isEmpty())
        return std::nullopt;
    return QPointF(bounds.center().x(), bounds.bottom());
}

} // namespace

// The state of one copy, shared by the callbacks that carry it from step to step. It outlives the
// completion when undoLateCopy still needs the saved items.
struct SelectionService::Copy {
    int attempt = 1;
    int maximumAttempts = 1;
    Callback<ReadOutcome> completion;
    KeyChord key;
    ProcessID process = unknownProcess;
    // Counted apart from `attempt`, which starts at the caller's number: a copy that begins at
    // attempt 2 has sent one key after its first try.
    int keysSent = 0;
    SavedClipboard saved;
};

SelectionService::SelectionService(Scheduler& scheduler, const DesktopPlatform& platform, TurnQueue& clipboardTurns)
    : m_scheduler(scheduler)
    , m_platform(platform)
    , m_clipboardTurns(clipboardTurns)
{
}

ActiveAppSnapshot SelectionService::activeAppSnapshot() const
{
    return snapshotOf(m_platform.workspace.frontmostApplication().value_or(RunningApplication{}));
}

void SelectionService::focusedTextContext(Callback<FocusReading> completion)
{
    readTarget(m_platform, m_lifetime.guard([completion = std::move(completion)](const Target& target) {
        notify(completion, readingOf(target));
    }));
}

void SelectionService::selectedTextBounds(Callback<std::optional<QPointF>> completion)
{
    readTarget(m_platform, m_lifetime.guard([completion = std::move(completion)](const Target& target) {
        notify(completion, target.element.and_then(pointBelowSelection));
    }));
}

void SelectionService::copySelectedText(int attempt, int maximumAttempts, Callback<ReadOutcome> completion)
{
    const auto copy = std::make_shared<Copy>(Copy{attempt, maximumAttempts, std::move(completion)});
    // The target is read only once the turn has come, so the key is chosen for the window in front
    // at that time, not at the time of the call.
    m_clipboardTurns.take(m_lifetime.guard([this, copy] {
        readTarget(m_platform, m_lifetime.guard([this, copy](const Target& target) { beginCopy(copy, target); }));
    }));
}

void SelectionService::beginCopy(const std::shared_ptr<Copy>& copy, const Target& target)
{
    // A secure text field is left alone: no key is sent and no selection is read, and the caller
    // gets the error.
    if (target.element && target.element->role == secureTextFieldRole)
        return finishCopy(*copy);
    // The terminal keys have no copy chord, so terminals take the direct way.
    const std::optional<KeyChord> key = target.editingKeys().copy;
    if (!key)
        return readSelectionDirectly(copy, target);

    copy->key = *key;
    copy->process = target.app.process;
    m_platform.clipboard.save(m_lifetime.guard([this, copy, target](SavedClipboard saved) {
        // The copy key hands the clipboard to the target, and what was not saved would be lost.
        if (!saved.whole)
            return readSelectionDirectly(copy, target);
        copy->saved = std::move(saved);
        sendCopyKey(copy);
    }));
}

void SelectionService::readSelectionDirectly(const std::shared_ptr<Copy>& copy, const Target& target)
{
    // The accessibility text is preferred because it belongs to the element just read. The primary
    // selection is shared by all windows and needs the check of its owner below.
    if (target.element && text::nonBlank(target.element->selectedText))
        return finishCopy(*copy, *target.element->selectedText, "accessibility");

    m_platform.primarySelection.readText(
        m_lifetime.guard([this, copy, process = target.app.process](const ClipboardText& found) {
            // It may be left over from another window.
            const bool isTargets = process != unknownProcess && found.owner == process;
            finishCopy(*copy, isTargets ? found.text : QString(), "primary_selection");
        }));
}

void SelectionService::sendCopyKey(const std::shared_ptr<Copy>& copy)
{
    m_platform.keyboard.send(copy->key, m_lifetime.guard([this, copy](bool sent) {
        // A key that could not be sent is not tried again, even if attempts remain.
        if (!sent)
            return finishCopy(*copy);
        ++copy->keysSent;
        // One timer member is enough, because the turn keeps a second copy from starting before
        // this one has finished.
        m_copyTimer = m_scheduler.after(copyDelay, [this, copy] {
            m_platform.clipboard.readText(
                m_lifetime.guard([this, copy](const ClipboardText& found) { collectCopy(copy, found); }));
        });
    }));
}

// Decides between another try and the end. Starting at attempt 1 of 3 with no answer, the
// clipboard is read about 100, 260 and 420 ms after the first key, not counting the time that
// sending and reading take.
void SelectionService::collectCopy(const std::shared_ptr<Copy>& copy, const ClipboardText& found)
{
    // Compared with the count from before the first key, so a slow answer to an earlier key is
    // still accepted in a later attempt.
    const bool changed = found.changeCount != copy->saved.changeCount;
    const QString copied = changed ? found.text : QString();
    if (text::isBlank(copied) && copy->attempt < copy->maximumAttempts) {
        ++copy->attempt;
        m_copyTimer = m_scheduler.after(retryDelay, [this, copy] { sendCopyKey(copy); });
        return;
    }
    // The items are not moved out, as undoLateCopy may have to restore them a second time.
    if (changed)
        m_platform.clipboard.restore(copy->saved.items, found.changeCount);
    // With one key sent and a change seen, the expected answer has come. Otherwise a key may still
    // be unanswered, so the clipboard is looked at once more. The caller does not wait for this.
    if (!changed || copy->keysSent > 1)
        m_scheduler.after(lateCopyLimit, m_lifetime.guard([this, copy] { undoLateCopy(copy); })).detach();
    finishCopy(*copy, copied, "copy_shortcut");
}

// A slow application answers copy keys after we have stopped waiting for it, over what the user had copied. Our own
// windows are never late, and whatever we have put on the clipboard since is meant to stay.
void SelectionService::undoLateCopy(const std::shared_ptr<Copy>& copy)
{
    if (copy->process == unknownProcess || copy->process == QCoreApplication::applicationPid())
        return;
    // The turn of the copy itself has ended by now, so this needs a new one. It ends it directly,
    // since finishCopy would report to the caller again.
    m_clipboardTurns.take(m_lifetime.guard([this, copy] {
        m_platform.clipboard.readText(m_lifetime.guard([this, copy](const ClipboardText& found) {
            // The owner shows that the target wrote last, not the user elsewhere or we ourselves.
            // The count covers a target that already owned the clipboard before the copy: if it is
            // unchanged, there is nothing to undo.
            if (found.owner == copy->process && found.changeCount != copy->saved.changeCount)
                m_platform.clipboard.restore(std::move(copy->saved.items), found.changeCount);
            m_clipboardTurns.endTurn();
        }));
    }));
}

// Call it exactly once for each copy, as it ends the turn. Left at its default, `selected` is
// blank and yields the error.
void SelectionService::finishCopy(const Copy& copy, const QString& selected, const QString& method)
{
    m_clipboardTurns.endTurn();
    if (const std::optional<QString> trimmed = text::nonBlank(selected))
        notify(copy.completion, ReadResult{*trimmed, copy.attempt, method});
    else
        notify(copy.completion, std::unexpected(L10n::text("没有读取到选中文本", "No selected text could be read")));
}

} // namespace tavelin
