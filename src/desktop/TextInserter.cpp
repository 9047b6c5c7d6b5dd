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

TextInserter::~TextInserter() = default;

void TextInserter::pasteText(const QString& text, Callback<bool> completion)
{
    const auto finished = [this, completion = std::move(completion)](bool inserted) {
        m_paste.reset();
        m_clipboardTurns.endTurn();
        notify(completion, inserted);
    };
    m_clipboardTurns.take(m_lifetime.guard(
        [this, text, finished] { m_paste = std::make_unique<Paste>(m_scheduler, m_platform, text, finished); }));
}

void TextInserter::undo()
{
    readTarget(m_platform, m_lifetime.guard([this](const Target& target) {
        if (const std::optional<KeyChord> key = target.editingKeys().undo)
            m_platform.keyboard.send(*key, nullptr);
    }));
}

void TextInserter::copyToClipboard(const QString& text)
{
    m_platform.clipboard.setText(text);
}

} // namespace tavelin
