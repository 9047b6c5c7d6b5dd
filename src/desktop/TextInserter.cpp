/*
 * Gives each paste its turn at the shared clipboard and keeps one Paste alive until it reports an
 * outcome. Undo needs no turn: it reads the target afresh and presses the key that target names.
 */
#include "desktop/TextInserter.h"

#include "desktop/Paste.h"
#include "desktop/TurnQueue.h"

namespace tavelin {

TextInserter::TextInserter(Scheduler& scheduler, const DesktopPlatform& platform, TurnQueue& clipboardTurns)
    : m_scheduler(scheduler)
    , m_platform(platform)
    , m_clipboardTurns(clipboardTurns)
{
}

// Defined here because the header only declares Paste, and destroying the unique_ptr needs the
// whole type.
TextInserter::~TextInserter() = default;

void TextInserter::pasteText(const QString& text, Callback<PasteOutcome> completion)
{
    const auto finished = [this, completion = std::move(completion)](PasteOutcome outcome) {
        // Comes before endTurn, which may start the next paste at once and store it in m_paste;
        // resetting afterwards would destroy that new one.
        m_paste.reset();
        m_clipboardTurns.endTurn();
        notify(completion, outcome);
    };
    m_clipboardTurns.take(m_lifetime.guard(
        [this, text, finished] { m_paste = std::make_unique<Paste>(m_scheduler, m_platform, text, finished); }));
}

void TextInserter::undo(Callback<bool> completion)
{
    readTarget(m_platform, m_lifetime.guard([this, completion = std::move(completion)](const Target& target) {
        const std::optional<KeyChord> key = target.undoKey();
        if (!key)
            return m_scheduler.post([completion] { notify(completion, false); });
        m_platform.keyboard.send(*key, completion);
    }));
}

void TextInserter::copyToClipboard(const QString& text)
{
    m_platform.clipboard.setText(text);
}

} // namespace tavelin
