#include "desktop/Paste.h"

#include "base/Log.h"
#include "desktop/WordSpacing.h"

namespace tavelin {

namespace {

constexpr Logger log{"TextInserter"};

/// A busy application fetches the text late, and one without a text field never does.
constexpr Seconds fetchTimeout = 3s;
/// Browsers fetch twice, the second time as late as they are busy.
constexpr Seconds fetchGrace = 100ms;
/// What accessibility reports may trail the field itself.
constexpr Seconds recheckDelay = 150ms;
constexpr int maximumChecks = 5;

} // namespace

Paste::Paste(Scheduler& scheduler, const DesktopPlatform& platform, QString text, Callback<PasteOutcome> completion)
    : m_scheduler(scheduler)
    , m_platform(platform)
    , m_text(std::move(text))
    , m_completion(std::move(completion))
{
    readTarget(m_platform, m_lifetime.guard([this](Target target) {
        m_target = std::move(target);
        // Nothing there would ever fetch the text, and the refusal would come only once the wait for it was over.
        if (m_target.isNowhere) {
            log("No window is in front to take the text");
            return finish(false);
        }
        if (needsSpace())
            m_text.prepend(' ');
        borrow(m_platform.clipboard, [this] {
            if (m_target.editingKeys().pastesPrimarySelection)
                borrow(m_platform.primarySelection, [this] { sendKey(); });
            else
                sendKey();
        });
    }));
}

Paste::~Paste()
{
    giveBack();
}

void Paste::borrow(Clipboard& clipboard, Callback<> next)
{
    clipboard.save(m_lifetime.guard([this, &clipboard, next = std::move(next)](SavedClipboard saved) {
        // What was not saved, from a silent owner or a copy made meanwhile, would be lost once our text took its place.
        if (!saved.whole) {
            log("The clipboard could not be saved whole, so the text is not lent");
            return finish(false);
        }
        if (!targetIsInFront())
            return finish(false);
        const auto offered = [this, &clipboard, next, items = saved.items](std::optional<ChangeCount> count) {
            if (!count) {
                log("The clipboard could not be set");
                return finish(false);
            }
            m_loans.push_back({&clipboard, items, *count});
            next();
        };
        clipboard.offerText(m_text, saved.changeCount, m_lifetime.guard(offered),
                            m_loanLifetime.guard([this](ProcessID process) { noteFetch(process); }));
    }));
}

// Only what is typed at the caret is spaced. A text that replaces a selection goes in as it came, for the user chose
// its bounds, and so does the text wherever the caret cannot be read.
bool Paste::needsSpace() const
{
    const std::optional<FocusedElement>& field = m_target.element;
    return field && !field->hasSelection && field->textBeforeCaret && needsSpaceBefore(m_text, *field->textBeforeCaret);
}

// Saving may take seconds, and by then the user may be typing elsewhere, where the paste key would put the text.
bool Paste::targetIsInFront() const
{
    const bool same = m_target.isIn(m_platform.workspace.frontmostApplication().value_or(RunningApplication{}));
    if (!same)
        log("Another window has come to the front, so the text is not pasted");
    return same;
}

void Paste::sendKey()
{
    if (!targetIsInFront())
        return finish(false);
    m_platform.keyboard.send(m_target.editingKeys().paste, m_lifetime.guard([this](bool sent) {
        if (!sent) {
            log("The paste key could not be sent");
            return finish(false);
        }
        m_keySent = true;
        awaitLastFetch();
    }));
}

void Paste::noteFetch(ProcessID process)
{
    // A clipboard manager takes every new text at once, and a window that took the focus from the target would take
    // the text in its place: neither says that the target has it.
    if (process == unknownProcess || process != m_target.app.process)
        return;
    m_fetchedByTarget = true;
    // Once the field is being watched, a later fetch needs no other wait.
    if (m_keySent && !m_verifying)
        awaitLastFetch();
}

void Paste::awaitLastFetch()
{
    m_timer = m_scheduler.after(m_fetchedByTarget ? fetchGrace : fetchTimeout, [this] {
        // Where the field can be read, the text stays lent until it is seen to arrive, however late a busy browser
        // fetches it again. Given back at once, the user's own clipboard would be pasted in its place.
        if (!m_fetchedByTarget || !m_target.element || !m_target.element->value)
            giveBack();
        m_verifying = true;
        verify(maximumChecks);
    });
}

void Paste::giveBack()
{
    m_loanLifetime.revoke();
    for (Loan& loan : std::exchange(m_loans, {}))
        loan.clipboard->restore(std::move(loan.saved), loan.changeCount);
}

void Paste::verify(int checksLeft)
{
    if (!m_fetchedByTarget || !m_target.element || !m_target.element->value)
        return finish(m_fetchedByTarget);

    readTarget(m_platform, m_lifetime.guard([this, checksLeft](const Target& now) {
        // The field in front is another window's, which may have changed for any reason; the target did fetch the text.
        if (!m_target.isIn(now.app))
            return finish(true);
        // The selection counts too: it is all that changes when a text replaces its equal.
        const FocusedElement& before = *m_target.element;
        const bool unchanged =
            now.element && now.element->value == before.value && now.element->selectedText == before.selectedText;
        if (unchanged && checksLeft > 1)
            m_timer = m_scheduler.after(recheckDelay, [this, checksLeft] { verify(checksLeft - 1); });
        else
            finish(!unchanged);
    }));
}

void Paste::finish(bool inserted)
{
    giveBack();
    notify(m_completion, PasteOutcome{inserted, m_target.undoKey().has_value()});
}

} // namespace tavelin
