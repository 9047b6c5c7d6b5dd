// One paste, from saving the user's clipboard to giving it back and judging whether the text arrived.
#pragma once

#include "base/Scheduler.h"
#include "desktop/Target.h"
#include "desktop/TextInserter.h"

#include <vector>

namespace tavelin {

class Paste {
public:
    /// Starts at once. The completion may destroy this object.
    Paste(Scheduler& scheduler, const DesktopPlatform& platform, QString text, Callback<PasteOutcome> completion);
    ~Paste();

private:
    struct Loan {
        Clipboard* clipboard;
        std::vector<ClipboardItem> saved;
        ChangeCount changeCount;
    };

    bool needsSpace() const;
    void borrow(Clipboard& clipboard, Callback<> next);
    bool targetIsInFront() const;
    void sendKey();
    void noteFetch(ProcessID process);
    void awaitLastFetch();
    void giveBack();
    void verify(int checksLeft);
    void finish(bool inserted);

    Scheduler& m_scheduler;
    DesktopPlatform m_platform;
    QString m_text;
    Callback<PasteOutcome> m_completion;
    Target m_target; ///< As it was before the paste.
    std::vector<Loan> m_loans;
    bool m_keySent = false;
    bool m_fetchedByTarget = false;
    bool m_verifying = false;
    Cancellable m_timer;
    Lifetime m_loanLifetime;
    Lifetime m_lifetime;
};

} // namespace tavelin
