// A clipboard in memory, which the test can use as another program would.
#pragma once

#include "base/Scheduler.h"
#include "platform/Clipboard.h"

#include <algorithm>

namespace tavelin::test {

// Keeps the content as a list of items with an owner and a change count. All new content passes
// through `copy`, which raises the count, so `offerText` and `restore` can tell whether someone
// else has copied since the caller last looked. Answers are captured at the time of the call and
// posted to the home executor, so a later copy does not alter them.
class FakeClipboard final : public Clipboard {
public:
    explicit FakeClipboard(Executor& home)
        : m_home(home)
    {
    }

    void setText(const QString& text) override { copy(text, unknownProcess); }

    void offerText(const QString& text, ChangeCount unchangedSince, Callback<std::optional<ChangeCount>> completion,
                   Callback<ProcessID> onFetch) override
    {
        // With a stale count the content stays as it is. If the caller saw 3 and another program
        // has copied since, the count is 4 and the answer is `nullopt`.
        if (unchangedSince != m_changeCount)
            return m_home.post([completion] { completion(std::nullopt); });
        setText(text);
        // Must follow `setText`, because `copy` clears the callback.
        m_onFetch = std::move(onFetch);
        // This is the count after the offer, 5 if it was 4 before, which `restore` accepts until
        // something else is copied.
        m_home.post([completion, count = m_changeCount] { completion(count); });
    }

    void readText(Callback<ClipboardText> completion) override
    {
        m_home.post([completion, found = ClipboardText{text(), m_owner, m_changeCount}] { completion(found); });
    }

    void save(Callback<SavedClipboard> completion) override
    {
        SavedClipboard saved{m_items, m_changeCount};
        // No items and `whole` false, but the count is still the current one.
        if (ownerIsSilent)
            saved = {.changeCount = m_changeCount, .whole = false};
        m_home.post([completion, saved] { completion(saved); });
    }

    void restore(std::vector<ClipboardItem> items, ChangeCount unchangedSince) override
    {
        // Restoring raises the count too, so a second call with the same count does nothing.
        if (m_changeCount == unchangedSince)
            copy(std::move(items), unknownProcess);
    }

    /// The program that copied the content has stopped, and hands over none of it.
    bool ownerIsSilent = false;

    const std::vector<ClipboardItem>& items() const { return m_items; }

    QString text() const
    {
        const auto found = std::ranges::find(m_items, textFormat, &ClipboardItem::format);
        return found != m_items.end() ? QString::fromUtf8(found->bytes) : QString();
    }

    void copy(const QString& text, ProcessID owner) { copy({ClipboardItem{textFormat, text.toUtf8()}}, owner); }

    void copy(std::vector<ClipboardItem> items, ProcessID owner)
    {
        m_items = std::move(items);
        m_owner = owner;
        // Fetches of the new content must not be reported to whoever offered the old one.
        m_onFetch = nullptr;
        ++m_changeCount;
    }

    QString fetch(ProcessID process)
    {
        // The callback is captured here, so a copy made before the post runs does not cancel this
        // report.
        m_home.post([onFetch = m_onFetch, process] { notify(onFetch, process); });
        return text();
    }

private:
    static constexpr auto textFormat = "text/plain";

    Executor& m_home;
    std::vector<ClipboardItem> m_items;
    ProcessID m_owner = unknownProcess;
    ChangeCount m_changeCount = 0;
    Callback<ProcessID> m_onFetch;
};

} // namespace tavelin::test
