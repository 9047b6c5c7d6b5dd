// An X11 selection, served from a thread of its own. Qt's clipboard would make the main thread wait for other programs,
// and does not tell who fetches what.
#pragma once

#include "base/Scheduler.h"
#include "platform/Clipboard.h"

#include <memory>

namespace tavelin {

class X11Clipboard final : public Clipboard {
public:
    enum class Selection { clipboard, primary };

    X11Clipboard(Executor& home, Selection selection);
    /// Offers what we hold to the desktop's clipboard manager, since it would vanish with us.
    ~X11Clipboard() override;

    void setText(const QString& text) override;
    void offerText(const QString& text, ChangeCount unchangedSince, Callback<std::optional<ChangeCount>> completion,
                   Callback<ProcessID> onFetch) override;
    void readText(Callback<ClipboardText> completion) override;
    void save(Callback<SavedClipboard> completion) override;
    void restore(std::vector<ClipboardItem> items, ChangeCount unchangedSince) override;

private:
    class Worker;

    /// A user's copy is replaced whatever it holds, a paste's loan only while the content is unchanged.
    void offer(const QString& text, std::optional<ChangeCount> unchangedSince,
               Callback<std::optional<ChangeCount>> completion, Callback<ProcessID> onFetch);
    /// Without a display the completion gets an empty result.
    template <class Result, class Work>
    void run(Work work, Callback<Result> completion);

    Executor& m_home;
    Selection m_selection;
    std::unique_ptr<Worker> m_worker; // Made on first use.
};

} // namespace tavelin
